// Dry-spell counting, wet-hour accumulation with decline and reset, and the
// mould index WetHours / ClassHours.
//
// AccumulateWetHours needs the floating-point environment of
// SetModelFloatingPoint() (base/fpu.h): the decline sum is carried in x87
// extended precision.
#ifndef VARNO_MODEL_WET_HOURS_H_
#define VARNO_MODEL_WET_HOURS_H_

#include "model/hour_tables.h"
#include "model/iso_tables.h"

namespace varno {

// The dry count that must be exceeded for the decline, the number of hours
// averaged and the divisor of their sum; the dry count that must be exceeded
// for the reset.
inline constexpr int DeclineHours = 168;
inline constexpr int ResetHours = 504;

// DeclineApplied[c], c = 1..6 (element 0 unused): the decline of the current
// dry spell of class c has been applied.
using DeclineFlags = bool[ClassCount + 1];

// Reads HumidityRatio; writes DryHours rows 1..HourCount. Row 1 is set to 0
// for every class whatever HourCount is (also 0). A ratio that is not a
// number raises EInvalidOp(hour).
// REQUIRES: both tables reserved.
void CountDryHours(const HourTable& HumidityRatio, int HourCount, HourTable& DryHours);

// Reads HumidityRatio and DryHours; writes WetHours rows 1..HourCount (row 1
// set to 0 whatever HourCount is), DeclineFactor at the decline hours only,
// and DeclineApplied[1..6]. A value that would not be finite is
// never stored: WetHours x DeclineFactor too large for single precision
// raises EOverflow(hour), a NaN ratio EInvalidOp(hour). The fault raised is
// the one a class-by-class order meets first (lowest class, then
// earliest hour).
// REQUIRES: DryHours as CountDryHours leaves it (so every 168-hour window
// starts at row 3 or above); the tables reserved.
void AccumulateWetHours(const HourTable& HumidityRatio, const HourTable& DryHours, int HourCount,
                        HourTable& WetHours, HourTable& DeclineFactor,
                        DeclineFlags& DeclineApplied);

// Reads WetHours and ClassHours; writes MouldIndex rows 1..HourCount,
// nothing when HourCount is 0. A quotient that is not finite raises
// EOverflow / EZeroDivide / EInvalidOp with its hour.
// REQUIRES: both tables reserved.
void ComputeMouldIndex(const HourTable& WetHours, const ClassTable& ClassHours, int HourCount,
                       HourTable& MouldIndex);

}  // namespace varno

#endif  // VARNO_MODEL_WET_HOURS_H_
