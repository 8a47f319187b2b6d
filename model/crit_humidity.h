// Critical humidity of every hour and class by interpolation in the class's
// isopleth, and the humidity ratio RelHumidity / CritHumidity.
#ifndef VARNO_MODEL_CRIT_HUMIDITY_H_
#define VARNO_MODEL_CRIT_HUMIDITY_H_

namespace varno {

void ComputeCritHumidity();
void ComputeHumidityRatio();

}  // namespace varno

#endif  // VARNO_MODEL_CRIT_HUMIDITY_H_
