// What the fuzz targets share: a broken promise is a crash libFuzzer keeps.
#ifndef VARNO_FUZZ_FUZZ_CHECK_H_
#define VARNO_FUZZ_FUZZ_CHECK_H_

#include <cstdlib>

#include "base/fpu.h"

namespace varno::fuzzing {

inline void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace varno::fuzzing

// The program computes in its own floating-point environment; so do the
// targets.
extern "C" inline int LLVMFuzzerInitialize(int*, char***) {
  varno::SetModelFloatingPoint();
  return 0;
}

#endif  // VARNO_FUZZ_FUZZ_CHECK_H_
