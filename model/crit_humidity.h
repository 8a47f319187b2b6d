// Critical humidity of every hour and class by interpolation in the class's
// isopleth, and the humidity ratio RelHumidity / CritHumidity.
//
// Both stages need the floating-point environment of SetModelFloatingPoint()
// (base/fpu.h): the interpolation is carried in x87 extended precision.
#ifndef VARNO_MODEL_CRIT_HUMIDITY_H_
#define VARNO_MODEL_CRIT_HUMIDITY_H_

#include "model/crit_memo.h"
#include "model/hour_tables.h"
#include "model/iso_tables.h"

namespace varno {

// Reads Temperature[1..HourCount], IsoTemp and IsoHumidity; writes
// CritHumidity rows 1..HourCount (all six classes) and nothing else; writes
// nothing when HourCount is 0. A temperature below -100 °C gets the value of
// the first breakpoint (1.01); one above the last breakpoint of its class's
// row (102 °C for classes 1-4, 101 °C for classes 5-6) gets the row's plateau
// value IsoHumidity[c][8] / 100. Raises EInvalidOp(hour) for a temperature
// that is not a number.
// REQUIRES: InitTables has filled IsoTemp and IsoHumidity;
// Temperature.size() > HourCount; CritHumidity shows rows 1..HourCount.
void ComputeCritHumidity(const HumoOutput& Temperature, const IsoTable& IsoTemp,
                         const IsoTable& IsoHumidity, int HourCount, HourTable& CritHumidity);
// The same for the rows of one block of a record, blocks in order from hour
// 1 on, with the record's own memo (emptied at hour 1; model/crit_memo.h):
// one memo per record being computed. The NaN fault is that of the block's
// first NaN.
// REQUIRES: 1 <= hours.first; hours.last <= MaxHours; CritHumidity shows
// the block's rows.
void ComputeCritHumidity(const HumoOutput& Temperature, const IsoTable& IsoTemp,
                         const IsoTable& IsoHumidity, HourSpan hours, CritMemo& memo,
                         HourTable& CritHumidity);

// Reads RelHumidity[1..HourCount] and CritHumidity; writes HumidityRatio
// rows 1..HourCount and nothing else; nothing when HourCount is 0. A
// quotient that is not finite is never stored: it raises EOverflow(hour)
// (EZeroDivide / EInvalidOp for x / 0 and 0 / 0 or NaN), and rows before
// that hour (and classes before it in that row) keep their values.
// REQUIRES: RelHumidity.size() > HourCount; both tables show rows
// 1..HourCount.
void ComputeHumidityRatio(const HumoOutput& RelHumidity, const HourTable& CritHumidity,
                          int HourCount, HourTable& HumidityRatio);
// The same for the rows of one block of a record.
// REQUIRES: both tables show the block's rows.
void ComputeHumidityRatio(const HumoOutput& RelHumidity, const HourTable& CritHumidity,
                          HourSpan hours, HourTable& HumidityRatio);

}  // namespace varno

#endif  // VARNO_MODEL_CRIT_HUMIDITY_H_
