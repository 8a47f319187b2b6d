// The floating-point environment the model is defined in (see
// base/extended.h for the format).
#ifndef VARNO_BASE_FPU_H_
#define VARNO_BASE_FPU_H_

namespace varno {

// Puts the x87 unit, where there is one, at extended precision (64-bit
// significand), rounding to nearest, every exception masked (the code tests
// for faults itself), and the other floating-point unit at rounding to
// nearest. Each thread that computes model values
// or formats them calls it for itself.
void SetModelFloatingPoint();

}  // namespace varno

#endif  // VARNO_BASE_FPU_H_
