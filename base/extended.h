// The x87 extended format the model is defined on, and the one argument the
// code leans on wherever it uses a float operation in place of the same
// operation carried out in extended.
//
// Intermediate results are carried in the x87 extended format: a 64-bit
// significand, rounded to nearest with ties to even (SetModelFloatingPoint()
// in base/fpu.h puts the unit there). Values are stored in single precision
// (24-bit significand), a few in double (53 bits).
//
// Innocuous double rounding. One addition, subtraction, multiplication or
// division of two single-precision operands, carried out in extended and
// rounded to single, gives the same bits as the float operation rounded once:
// rounding the exact result first to p = 64 bits and then to q = 24 bits
// equals rounding it once to q bits whenever p >= 2q + 1 (Figueroa, "When is
// double rounding innocuous?", 1995). It also holds for results that are
// subnormal or overflow in single precision: the extended exponent range holds
// them unrounded, so only the one rounding to single remains. For double
// results the condition fails (64 < 2 * 53 + 1): there the code carries the
// operation in extended and rounds to double explicitly.
//
// The type. Extended is the hardware long double where that is the x87
// format (x86, the fast path), and SoftExtended (base/soft_extended.h), which
// gives the unit's bits in software, everywhere else, or wherever the build
// sets VARNO_SOFT_EXTENDED (the `soft` preset). Both have the same operators
// and explicit conversions: static_cast<Extended>(float, double or integer),
// static_cast<float or double>(Extended), each rounding once. Every
// operation the model defines on the format goes through Extended and the
// functions below.
#ifndef VARNO_BASE_EXTENDED_H_
#define VARNO_BASE_EXTENDED_H_

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#if !defined(VARNO_SOFT_EXTENDED) && \
    !((defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64)
#define VARNO_SOFT_EXTENDED 1
#endif

#if VARNO_SOFT_EXTENDED
#include "base/soft_extended.h"
#endif

namespace varno {

inline constexpr int kExtendedDigits = 64;
inline constexpr int kSingleDigits = FLT_MANT_DIG;
inline constexpr int kDoubleDigits = DBL_MANT_DIG;

// A float operation stands for the same operation in extended.
inline constexpr bool kSingleRoundingInnocuous = kExtendedDigits >= 2 * kSingleDigits + 1;
static_assert(kSingleRoundingInnocuous);
// A double operation does not (see WindowMean in model/wet_hours.cc).
static_assert(kExtendedDigits < 2 * kDoubleDigits + 1);

// An extended value as the x87 unit lays it out in memory: the 64-bit
// significand with its integer bit, then the sign and the 15-bit exponent
// biased by 16383.
struct ExtendedImage {
  std::uint64_t significand;
  std::uint16_t sign_exponent;
};

#if VARNO_SOFT_EXTENDED

using Extended = SoftExtended;

// significand * 2^exponent, for a significand with its top bit set.
constexpr Extended ExtendedFromParts(std::uint64_t significand, int exponent) {
  return SoftExtended::FromBits(significand, static_cast<std::uint16_t>(exponent + 63 + 16383));
}

inline ExtendedImage ImageOf(Extended x) { return {x.significand, x.sign_exponent}; }
inline bool IsInf(Extended x) { return SoftIsInf(x); }
// x rounded to an integer as fistp stores it in 64 bits, rounding to
// nearest: 0x8000000000000000 for a NaN, an infinity or out of range.
inline std::int64_t RoundToInt64(Extended x) { return SoftToInt64(x); }

#else

static_assert(LDBL_MANT_DIG == kExtendedDigits);
using Extended = long double;

// significand * 2^exponent, for a significand with its top bit set: exact,
// in the compiler's own extended arithmetic.
constexpr Extended ExtendedFromParts(std::uint64_t significand, int exponent) {
  Extended value = static_cast<Extended>(significand);
  Extended factor = exponent < 0 ? 0.5L : 2.0L;
  // Squared only while needed: a square past the range is no constant.
  for (unsigned n = static_cast<unsigned>(exponent < 0 ? -exponent : exponent); n != 0;) {
    if ((n & 1) != 0) value *= factor;
    n >>= 1;
    if (n != 0) factor *= factor;
  }
  return value;
}

inline ExtendedImage ImageOf(Extended x) {
  unsigned char bytes[sizeof x];
  std::memcpy(bytes, &x, sizeof x);
  ExtendedImage image;
  std::memcpy(&image.significand, bytes, sizeof image.significand);
  std::memcpy(&image.sign_exponent, bytes + 8, sizeof image.sign_exponent);
  return image;
}
inline bool IsInf(Extended x) { return std::isinf(x); }
inline std::int64_t RoundToInt64(Extended x) {
  std::int64_t n;
  __asm__("fistpll %0" : "=m"(n) : "t"(x) : "st");
  return n;
}

#endif

}  // namespace varno

#endif  // VARNO_BASE_EXTENDED_H_
