// Extended values as long double and back, for tests that state expected
// values as long double literals and check them with long double
// arithmetic. Exact wherever long double holds every extended value (the
// x87 format itself, or a wider one); a NaN's payload is not kept.
#ifndef VARNO_TESTS_TESTING_LONG_DOUBLE_BRIDGE_H_
#define VARNO_TESTS_TESTING_LONG_DOUBLE_BRIDGE_H_

#include <cmath>
#include <cstdint>
#include <limits>

#include "base/extended.h"

namespace varno::testing {

#if VARNO_SOFT_EXTENDED

inline long double ToLongDouble(Extended x) {
  const ExtendedImage image = ImageOf(x);
  const bool negative = (image.sign_exponent & 0x8000) != 0;
  const int field = image.sign_exponent & 0x7FFF;
  long double magnitude;
  if (field == 0x7FFF) {
    magnitude = (image.significand << 1) == 0 ? std::numeric_limits<long double>::infinity()
                                              : std::numeric_limits<long double>::quiet_NaN();
  } else {
    magnitude = std::ldexp(static_cast<long double>(image.significand),
                           (field == 0 ? 1 : field) - 16383 - 63);
  }
  return negative ? -magnitude : magnitude;
}

// For a value with at most 64 significant bits in the extended range.
inline Extended FromLongDouble(long double value) {
  const std::uint16_t sign = std::signbit(value) ? 0x8000 : 0;
  if (std::isnan(value)) return SoftExtended::FromBits(0xC000000000000000u, sign | 0x7FFF);
  if (std::isinf(value)) return SoftExtended::FromBits(0x8000000000000000u, sign | 0x7FFF);
  if (value == 0) return SoftExtended::FromBits(0, sign);
  int exponent;
  const long double fraction = std::frexp(std::fabs(value), &exponent);  // in [0.5, 1)
  auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
  int field = exponent - 1 + 16383;
  if (field <= 0) {
    significand >>= 1 - field;
    field = 0;
  }
  return SoftExtended::FromBits(significand, static_cast<std::uint16_t>(sign | field));
}

#else

inline long double ToLongDouble(Extended x) { return x; }
inline Extended FromLongDouble(long double value) { return value; }

#endif

}  // namespace varno::testing

#endif  // VARNO_TESTS_TESTING_LONG_DOUBLE_BRIDGE_H_
