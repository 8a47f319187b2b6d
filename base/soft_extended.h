// The x87 extended format carried out in software: the bits the x87 unit
// gives at 64-bit precision, rounding to nearest with ties to even, every
// exception masked. For processors without the unit (base/extended.h picks
// it); on x86 it is held to the unit by tests/soft_extended_test.cc.
//
// As the masked unit does it: an invalid operation (inf - inf, 0 * inf,
// 0 / 0, inf / inf, an unsupported encoding) gives the real indefinite, the
// negative quiet NaN 0xFFFF C000000000000000; a NaN operand is quieted and
// passed on, of two NaNs the quiet one, else the larger significand; a
// division by zero gives a signed infinity; results below the normal range
// are denormals rounded once, results above it infinities. Denormal and
// pseudo-denormal operands (exponent field 0) count with exponent 1;
// unnormals, pseudo-infinities and pseudo-NaNs are unsupported encodings.
#ifndef VARNO_BASE_SOFT_EXTENDED_H_
#define VARNO_BASE_SOFT_EXTENDED_H_

#include <concepts>
#include <cstdint>

namespace varno {

struct SoftExtended;

SoftExtended SoftFromFloat(float x);
SoftExtended SoftFromDouble(double x);
SoftExtended SoftFromInt64(std::int64_t x);
SoftExtended SoftFromUint64(std::uint64_t x);
float SoftToFloat(SoftExtended x);
double SoftToDouble(SoftExtended x);
// As fistp to 64 bits in nearest mode: 0x8000000000000000 (the integer
// indefinite) for a NaN, an infinity or a value out of range.
std::int64_t SoftToInt64(SoftExtended x);

SoftExtended SoftAdd(SoftExtended a, SoftExtended b);
SoftExtended SoftSubtract(SoftExtended a, SoftExtended b);
SoftExtended SoftMultiply(SoftExtended a, SoftExtended b);
SoftExtended SoftDivide(SoftExtended a, SoftExtended b);

// Comparisons as the unit's: false when unordered (a NaN or an unsupported
// encoding on either side); -0 equals +0.
bool SoftEqual(SoftExtended a, SoftExtended b);
bool SoftLess(SoftExtended a, SoftExtended b);
bool SoftLessEqual(SoftExtended a, SoftExtended b);
bool SoftUnordered(SoftExtended a, SoftExtended b);
bool SoftIsNaN(SoftExtended x);  // a NaN or an unsupported encoding
bool SoftIsInf(SoftExtended x);

// The value in the unit's 10-byte memory layout.
struct SoftExtended {
  std::uint64_t significand = 0;    // bit 63 is the explicit integer bit
  std::uint16_t sign_exponent = 0;  // the sign, then the exponent biased by 16383

  constexpr SoftExtended() = default;
  static constexpr SoftExtended FromBits(std::uint64_t significand, std::uint16_t sign_exponent) {
    SoftExtended x;
    x.significand = significand;
    x.sign_exponent = sign_exponent;
    return x;
  }

  explicit SoftExtended(float x) : SoftExtended(SoftFromFloat(x)) {}
  explicit SoftExtended(double x) : SoftExtended(SoftFromDouble(x)) {}
  template <std::signed_integral T>
  explicit SoftExtended(T x) : SoftExtended(SoftFromInt64(x)) {}
  template <std::unsigned_integral T>
  explicit SoftExtended(T x) : SoftExtended(SoftFromUint64(x)) {}
  explicit operator float() const { return SoftToFloat(*this); }
  explicit operator double() const { return SoftToDouble(*this); }

  SoftExtended& operator+=(SoftExtended b) { return *this = SoftAdd(*this, b); }
  SoftExtended& operator-=(SoftExtended b) { return *this = SoftSubtract(*this, b); }
  SoftExtended& operator*=(SoftExtended b) { return *this = SoftMultiply(*this, b); }
  SoftExtended& operator/=(SoftExtended b) { return *this = SoftDivide(*this, b); }
};

inline SoftExtended operator+(SoftExtended a, SoftExtended b) { return SoftAdd(a, b); }
inline SoftExtended operator-(SoftExtended a, SoftExtended b) { return SoftSubtract(a, b); }
inline SoftExtended operator*(SoftExtended a, SoftExtended b) { return SoftMultiply(a, b); }
inline SoftExtended operator/(SoftExtended a, SoftExtended b) { return SoftDivide(a, b); }
// fchs: only the sign changes, a NaN's too.
inline SoftExtended operator-(SoftExtended a) {
  return SoftExtended::FromBits(a.significand,
                                static_cast<std::uint16_t>(a.sign_exponent ^ 0x8000));
}
inline bool operator==(SoftExtended a, SoftExtended b) { return SoftEqual(a, b); }
inline bool operator<(SoftExtended a, SoftExtended b) { return SoftLess(a, b); }
inline bool operator<=(SoftExtended a, SoftExtended b) { return SoftLessEqual(a, b); }
inline bool operator>(SoftExtended a, SoftExtended b) { return SoftLess(b, a); }
inline bool operator>=(SoftExtended a, SoftExtended b) { return SoftLessEqual(b, a); }

}  // namespace varno

#endif  // VARNO_BASE_SOFT_EXTENDED_H_
