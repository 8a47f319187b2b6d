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

// The lowest class (0-based) whose step has failed so far in a record, and
// its fault: the stages below compute the six classes side by side, and this
// is how they report what a class-by-class order meets first.
struct ClassFault {
  int running = ClassCount;  // classes 0 .. running - 1 are still computed
  int hour = 0;
  bool overflow = false;  // else an invalid operation
};

// What CountDryHours carries from one block of a record to the next: the dry
// counts of the block's last row, and the fault met so far.
struct DryCarry {
  float dry[ClassCount] = {};
  ClassFault fault;
};

// What AccumulateWetHours carries from block to block: the wet counts of the
// block's last row, the flags, the fault met so far, and the DeclineFactor
// cells the block wrote (so that a block table reused for the next block
// starts as zeros again).
struct WetCarry {
  float wet[ClassCount] = {};
  bool applied[ClassCount] = {};
  ClassFault fault;
  static constexpr int kMostDeclines = 256;
  float* declined[kMostDeclines] = {};
  int declines = 0;  // above kMostDeclines: too many to list
};

// Reads HumidityRatio; writes DryHours rows 1..HourCount. Row 1 is set to 0
// for every class whatever HourCount is (also 0). A ratio that is not a
// number raises EInvalidOp(hour).
// REQUIRES: both tables show rows 1..HourCount (row 1 at least).
void CountDryHours(const HourTable& HumidityRatio, int HourCount, HourTable& DryHours);
// The same for one block of a record, blocks in order from hour 1 on: a
// block from hour 1 starts `carry` afresh and sets row 1 to 0. A fault
// stops its class and the classes above it for the rest of the record;
// the classes below go on. Raises, at the end of every block from the
// first fault on, the fault the whole record's order would raise if the
// record ended there (the lowest faulting class, its first fault).
// REQUIRES: both tables show the block's rows.
void CountDryHours(const HourTable& HumidityRatio, HourSpan hours, DryCarry& carry,
                   HourTable& DryHours);

// Reads HumidityRatio and DryHours; writes WetHours rows 1..HourCount (row 1
// set to 0 whatever HourCount is), DeclineFactor at the decline hours only,
// and DeclineApplied[1..6]. A value that would not be finite is
// never stored: WetHours x DeclineFactor too large for single precision
// raises EOverflow(hour), a NaN ratio EInvalidOp(hour). The fault raised is
// the one a class-by-class order meets first (lowest class, then
// earliest hour).
// REQUIRES: DryHours as CountDryHours leaves it (so every 168-hour window
// starts at row 3 or above); the tables show rows 1..HourCount (row 1 at
// least).
void AccumulateWetHours(const HourTable& HumidityRatio, const HourTable& DryHours, int HourCount,
                        HourTable& WetHours, HourTable& DeclineFactor,
                        DeclineFlags& DeclineApplied);
// The same for one block of a record, blocks in order from hour 1 on, with
// the faults carried as CountDryHours carries them; DeclineApplied is as the
// whole record's order would leave it if the record ended with the block.
// First the DeclineFactor cells the previous block wrote are set to 0 again.
// REQUIRES: WetHours, DryHours and DeclineFactor show the block's rows,
// HumidityRatio those and the 167 rows before them.
void AccumulateWetHours(const HourTable& HumidityRatio, const HourTable& DryHours, HourSpan hours,
                        WetCarry& carry, HourTable& WetHours, HourTable& DeclineFactor,
                        DeclineFlags& DeclineApplied);

// Reads WetHours and ClassHours; writes MouldIndex rows 1..HourCount,
// nothing when HourCount is 0. A quotient that is not finite raises
// EOverflow / EZeroDivide / EInvalidOp with its hour.
// REQUIRES: both tables show rows 1..HourCount.
void ComputeMouldIndex(const HourTable& WetHours, const ClassTable& ClassHours, int HourCount,
                       HourTable& MouldIndex);
// The same for the rows of one block.
// REQUIRES: both tables show the block's rows.
void ComputeMouldIndex(const HourTable& WetHours, const ClassTable& ClassHours, HourSpan hours,
                       HourTable& MouldIndex);

}  // namespace varno

#endif  // VARNO_MODEL_WET_HOURS_H_
