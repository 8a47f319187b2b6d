// One cell of the critical humidity on its own, for the tests that check the
// breakpoint search and the segment fraction as well as the value. Not for
// other callers.
#ifndef VARNO_MODEL_CRIT_HUMIDITY_INTERNAL_H_
#define VARNO_MODEL_CRIT_HUMIDITY_INTERNAL_H_

#include "model/iso_tables.h"

namespace varno {

// One cell of ComputeCritHumidity: the isopleth of class c
// (1..6) at `temperature`. `k` is where the breakpoint search stopped (1..8),
// `r` the segment fraction rounded to double (0 when no segment is
// interpolated: k == 1, or the temperature lies above the row), `crit` the
// value ComputeCritHumidity stores with these tables.
struct IsoplethPoint {
  int k;
  double r;
  float crit;
};
IsoplethPoint InterpolateIsopleth(const IsoTable& IsoTemp, const IsoTable& IsoHumidity, int c,
                                  float temperature);

}  // namespace varno

#endif  // VARNO_MODEL_CRIT_HUMIDITY_INTERNAL_H_
