// The isopleths of the six exposure classes (breakpoint temperatures and
// critical humidities, 8 breakpoints each) and the class durations.
#ifndef VARNO_MODEL_ISO_TABLES_H_
#define VARNO_MODEL_ISO_TABLES_H_

#include <cstdint>

#include "model/hour_tables.h"

namespace varno {

inline constexpr int IsoPoints = 8;

// IsoTemp[c][k] in degrees Celsius and IsoHumidity[c][k] in percent, for
// class c = 1..6 and breakpoint k = 1..8 (row and column 0 unused).
using IsoTable = float[ClassCount + 1][IsoPoints + 1];
// ClassHours[c]: wet hours at which the mould index of class c reaches 1
// (element 0 unused).
using ClassTable = std::int32_t[ClassCount + 1];

// The class durations InitTables stores in ClassHours[1..6]: 1 day, 1 week,
// 2, 4, 8 and 12 weeks.
inline constexpr std::int32_t kClassHours[ClassCount] = {24, 168, 336, 672, 1344, 2016};

// The first stage of the model: stores the constant tables, rows and
// columns 1 on; element 0 of each is left as it is.
void InitTables(IsoTable& IsoTemp, IsoTable& IsoHumidity, ClassTable& ClassHours);

}  // namespace varno

#endif  // VARNO_MODEL_ISO_TABLES_H_
