// Extended values as long double and back, for tests that state expected
// values as long double literals and check them with long double
// arithmetic. Exact wherever long double holds every extended value (the
// x87 format itself, or a wider one); a NaN's payload is not kept.
#ifndef VARNO_TESTS_TESTING_LONG_DOUBLE_BRIDGE_H_
#define VARNO_TESTS_TESTING_LONG_DOUBLE_BRIDGE_H_

#include <cfloat>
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

// Rounded to the extended format's 64 bits, to nearest with ties to even, as
// the x87 holds the value; exact for a value with at most 64 significant
// bits in the extended range (a literal of a long double wider than the
// x87's, as on arm64, becomes the value an x87 compiler would give it).
inline Extended FromLongDouble(long double value) {
  const std::uint16_t sign = std::signbit(value) ? 0x8000 : 0;
  if (std::isnan(value)) return SoftExtended::FromBits(0xC000000000000000u, sign | 0x7FFF);
  if (std::isinf(value)) return SoftExtended::FromBits(0x8000000000000000u, sign | 0x7FFF);
  if (value == 0) return SoftExtended::FromBits(0, sign);
  int exponent;
  const long double fraction = std::frexp(std::fabs(value), &exponent);  // in [0.5, 1)
  // The significand's bits: 64 for a normal value, fewer for a denormal one.
  int field = exponent - 1 + 16383;
  const int bits = field > 0 ? 64 : 63 + field;
  if (field <= 0) field = 0;
  long double whole = std::nearbyint(std::ldexp(fraction, bits));
  if (whole >= std::ldexp(1.0L, 64)) {  // rounded up to the next power of two
    whole = std::ldexp(1.0L, 63);
    ++field;
  }
  if (field >= 0x7FFF) return SoftExtended::FromBits(0x8000000000000000u, sign | 0x7FFF);
  const auto significand = static_cast<std::uint64_t>(whole);
  // A denormal that rounded up to the smallest normal value.
  if (field == 0 && (significand >> 63) != 0) field = 1;
  return SoftExtended::FromBits(significand, static_cast<std::uint16_t>(sign | field));
}

// The largest finite and the smallest positive extended value.
inline long double ExtendedMax() {
  return ToLongDouble(SoftExtended::FromBits(0xFFFFFFFFFFFFFFFFu, 0x7FFE));
}
inline long double ExtendedTrueMin() { return ToLongDouble(SoftExtended::FromBits(1, 0)); }

#else

inline long double ToLongDouble(Extended x) { return x; }
inline Extended FromLongDouble(long double value) { return value; }
inline long double ExtendedMax() { return LDBL_MAX; }
inline long double ExtendedTrueMin() { return LDBL_TRUE_MIN; }

#endif

// A long double literal as the x87 holds it.
inline long double AsExtended(long double value) { return ToLongDouble(FromLongDouble(value)); }

}  // namespace varno::testing

#endif  // VARNO_TESTS_TESTING_LONG_DOUBLE_BRIDGE_H_
