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
// Every file whose numbers depend on this format includes this header, so a
// processor without it fails to build instead of giving other bits.
#ifndef VARNO_BASE_EXTENDED_H_
#define VARNO_BASE_EXTENDED_H_

#include <cfloat>

#if !(defined(__x86_64__) || defined(__i386__)) || LDBL_MANT_DIG != 64
#error "varno needs an x86 processor whose long double is the x87 extended format"
#endif

namespace varno {

inline constexpr int kExtendedDigits = LDBL_MANT_DIG;
inline constexpr int kSingleDigits = FLT_MANT_DIG;
inline constexpr int kDoubleDigits = DBL_MANT_DIG;

// A float operation stands for the same operation in extended.
inline constexpr bool kSingleRoundingInnocuous = kExtendedDigits >= 2 * kSingleDigits + 1;
static_assert(kSingleRoundingInnocuous);
// A double operation does not (see WindowMean in model/wet_hours.cc).
static_assert(kExtendedDigits < 2 * kDoubleDigits + 1);

}  // namespace varno

#endif  // VARNO_BASE_EXTENDED_H_
