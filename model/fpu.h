// The floating-point environment the model is defined in.
#ifndef VARNO_MODEL_FPU_H_
#define VARNO_MODEL_FPU_H_

namespace varno {

// Puts the x87 unit at extended precision (64-bit significand), rounding to
// nearest, every exception masked (the code tests for faults itself), and
// the SSE unit at rounding to nearest.
void SetModelFloatingPoint();

}  // namespace varno

#endif  // VARNO_MODEL_FPU_H_
