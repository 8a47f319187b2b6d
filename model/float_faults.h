// What the model stages share: the rows they process, the blocks they divide
// at once, and the floating-point faults, found by explicit checks on the value
// about to be stored rather than by hardware traps: a stage never stores an
// infinity or a NaN, it raises the fault the operation stands for.
#ifndef VARNO_MODEL_FLOAT_FAULTS_H_
#define VARNO_MODEL_FLOAT_FAULTS_H_

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/errors.h"
#include "model/hour_tables.h"

namespace varno {

// The fault of an operation whose result `value` is not finite: EInvalidOp
// for a NaN, EOverflow for an infinity.
[[noreturn]] inline void RaiseResultFault(float value, int hour) {
  if (std::isnan(value)) throw EInvalidOp(hour);
  throw EOverflow(hour);
}

// The fault of a division n / d whose quotient is not finite: 0 / 0, inf / inf
// or a NaN operand is an invalid operation, x / 0 a division by zero, anything else
// (a finite quotient too large for single precision, or an infinite operand)
// an overflow.
[[noreturn]] inline void RaiseDivisionFault(float n, float d, int hour) {
  if (std::isnan(n) || std::isnan(d) || (n == 0 && d == 0) ||
      (std::isinf(n) && std::isinf(d))) {
    throw EInvalidOp(hour);
  }
  if (d == 0) throw EZeroDivide(hour);
  throw EOverflow(hour);
}

// The rows a stage processes: 1 to HourCount, never beyond the tables.
inline int RowsToProcess() { return std::min(HourCount, MaxHours); }

// Stages that divide whole blocks of rows at once (a form the compiler
// vectorises) take this many rows per block, and check the block with
// AllFinite before storing it; a block with a fault is left to a row-by-row
// pass that raises the right fault at the right hour.
inline constexpr int kBlockRows = 4;
inline constexpr int kBlockCells = kBlockRows * ClassCount;

inline bool AllFinite(const float (&values)[kBlockCells]) {
  int bad = 0;
  for (const float v : values) bad |= !(std::fabs(v) <= std::numeric_limits<float>::max());
  return bad == 0;
}

}  // namespace varno

#endif  // VARNO_MODEL_FLOAT_FAULTS_H_
