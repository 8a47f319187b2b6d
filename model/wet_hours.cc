// PLACEHOLDER: the three stages are being built; they leave their tables 0.
#include "model/wet_hours.h"

namespace varno {

void CountDryHours() {}
void AccumulateWetHours() {}
void ComputeMouldIndex() {}

}  // namespace varno
