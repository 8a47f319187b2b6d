// PLACEHOLDER: the two stages are being built; they leave their tables 0.
#include "model/crit_humidity.h"

namespace varno {

void ComputeCritHumidity() {}
void ComputeHumidityRatio() {}

}  // namespace varno
