// What the fuzz targets share: a broken promise is a crash libFuzzer keeps.
#ifndef VARNO_FUZZ_FUZZ_CHECK_H_
#define VARNO_FUZZ_FUZZ_CHECK_H_

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "base/fpu.h"
#include "io/decimal_separator.h"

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

// The decimal separator a fuzz input asks for with one byte: a full stop,
// a comma, or the two-byte Arabic decimal separator U+066B.
inline DecimalSeparator PickSeparator(std::uint8_t choice) {
  DecimalSeparator separator;
  switch (choice % 3) {
    case 1:
      separator.bytes[0] = ',';
      break;
    case 2:  // U+066B, two bytes
      separator.bytes[0] = '\xd9';
      separator.bytes[1] = '\xab';
      separator.size = 2;
      break;
    default:
      break;
  }
  return separator;
}

}  // namespace varno::fuzzing

// The program computes in its own floating-point environment; so do the
// targets.
extern "C" inline int LLVMFuzzerInitialize(int*, char***) {
  varno::SetModelFloatingPoint();
  return 0;
}

#endif  // VARNO_FUZZ_FUZZ_CHECK_H_
