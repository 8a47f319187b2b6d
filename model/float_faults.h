// The floating-point faults of the stages, found by explicit checks on the
// value about to be stored rather than by hardware traps: a stage never
// stores an infinity or a NaN, it raises the fault the operation stands for.
#ifndef VARNO_MODEL_FLOAT_FAULTS_H_
#define VARNO_MODEL_FLOAT_FAULTS_H_

#include <cmath>

#include "base/errors.h"

namespace varno {

// The fault of a division n / d whose quotient is not finite: 0 / 0, inf / inf
// or a NaN operand is an invalid operation, x / 0 a division by zero, anything
// else (a finite quotient too large for single precision, or an infinite
// operand) an overflow.
[[noreturn]] inline void RaiseDivisionFault(float n, float d, int hour) {
  if (std::isnan(n) || std::isnan(d) || (n == 0 && d == 0) || (std::isinf(n) && std::isinf(d))) {
    throw EInvalidOp(hour);
  }
  if (d == 0) throw EZeroDivide(hour);
  throw EOverflow(hour);
}

}  // namespace varno

#endif  // VARNO_MODEL_FLOAT_FAULTS_H_
