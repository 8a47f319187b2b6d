// What the fuzz targets share: a broken promise is a crash libFuzzer keeps.
#ifndef VARNO_FUZZ_FUZZ_CHECK_H_
#define VARNO_FUZZ_FUZZ_CHECK_H_

#include <cstdio>
#include <cstdlib>

#include "base/fpu.h"

namespace varno::fuzzing {

// Names the broken check (file and line) on standard error before the
// crash, which is all a target's inlined code leaves in the stack trace.
inline void Check(bool condition, const char* file = __builtin_FILE(),
                  int line = __builtin_LINE()) {
  if (!condition) {
    std::fprintf(stderr, "check failed at %s:%d\n", file, line);
    std::abort();
  }
}

}  // namespace varno::fuzzing

// The program computes in its own floating-point environment; so do the
// targets.
extern "C" inline int LLVMFuzzerInitialize(int*, char***) {
  varno::SetModelFloatingPoint();
  return 0;
}

#endif  // VARNO_FUZZ_FUZZ_CHECK_H_
