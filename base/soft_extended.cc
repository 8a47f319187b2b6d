#include "base/soft_extended.h"

#include <bit>
#include <cstdint>
#include <utility>

namespace varno {

namespace {

// 128 bits: a product of two significands, or a significand with 64 bits
// below it, which is all any one rounding needs to see.
__extension__ typedef unsigned __int128 Wide;

constexpr int kBias = 16383;
constexpr int kTopExponent = 0x7FFF;  // infinities and NaNs
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;
constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;

enum class Kind { kZero, kFinite, kInfinity, kNaN, kUnsupported };

bool Sign(SoftExtended x) { return (x.sign_exponent >> 15) != 0; }
int Exponent(SoftExtended x) { return x.sign_exponent & kTopExponent; }

SoftExtended Pack(bool sign, int exponent, std::uint64_t significand) {
  return SoftExtended::FromBits(significand,
                                static_cast<std::uint16_t>((sign ? 0x8000 : 0) | exponent));
}

// The real indefinite: what every masked invalid operation gives.
SoftExtended DefaultNaN() { return Pack(true, kTopExponent, 0xC000000000000000u); }

Kind Classify(SoftExtended x) {
  const int exponent = Exponent(x);
  const bool integer_bit = (x.significand & kIntegerBit) != 0;
  if (exponent == kTopExponent) {
    if (!integer_bit) return Kind::kUnsupported;  // pseudo-infinity, pseudo-NaN
    return (x.significand << 1) == 0 ? Kind::kInfinity : Kind::kNaN;
  }
  if (exponent != 0 && !integer_bit) return Kind::kUnsupported;  // unnormal
  return x.significand == 0 ? Kind::kZero : Kind::kFinite;
}

// The exponent a finite value's significand is scaled by: denormals and
// pseudo-denormals (field 0) count as 1.
int ScaleExponent(SoftExtended x) {
  const int exponent = Exponent(x);
  return exponent == 0 ? 1 : exponent;
}

int CountLeadingZeros(Wide m) {
  const auto high = static_cast<std::uint64_t>(m >> 64);
  return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<std::uint64_t>(m));
}

// m >> count, with any bit shifted out kept in bit 0 (the sticky bit).
Wide ShiftRightJam(Wide m, int count) {
  if (count <= 0) return m;
  if (count >= 128) return m != 0 ? 1 : 0;
  const bool lost = (m << (128 - count)) != 0;
  return (m >> count) | (lost ? 1 : 0);
}

// Rounds the high 64 bits of m by the low 64 to nearest, ties to even; true
// when it carried out of the 64 bits (the result is then 2^64, returned 0).
bool RoundHigh(Wide m, std::uint64_t& out) {
  out = static_cast<std::uint64_t>(m >> 64);
  const auto rest = static_cast<std::uint64_t>(m);
  if (rest > kHalf || (rest == kHalf && (out & 1) != 0)) return ++out == 0;
  return false;
}

// The one rounding and normalisation of every arithmetic result: the value
// m * 2^(exponent - kBias - 127), normalised, rounded to a 64-bit
// significand, denormalised below the normal range (rounding once, at the
// denormal's precision), infinity above it.
SoftExtended RoundPack(bool sign, int exponent, Wide m) {
  if (m == 0) return Pack(sign, 0, 0);
  const int shift = CountLeadingZeros(m);
  m <<= shift;
  exponent -= shift;
  if (exponent <= 0) {
    m = ShiftRightJam(m, 1 - exponent);
    exponent = 0;
  }
  std::uint64_t significand;
  if (RoundHigh(m, significand)) {
    significand = kIntegerBit;
    ++exponent;
  }
  // A denormal that rounded up into the integer bit is the smallest normal.
  if (exponent == 0 && (significand & kIntegerBit) != 0) exponent = 1;
  if (exponent >= kTopExponent) return Pack(sign, kTopExponent, kIntegerBit);
  return Pack(sign, exponent, significand);
}

// The result of an operation with a NaN operand and no unsupported one: the
// NaN quieted; of two, the quiet one, else the one with the larger
// significand, else the positive one.
SoftExtended PropagateNaN(SoftExtended a, SoftExtended b) {
  const bool a_nan = Classify(a) == Kind::kNaN;
  const bool b_nan = Classify(b) == Kind::kNaN;
  SoftExtended chosen = a_nan ? a : b;
  if (a_nan && b_nan) {
    const bool a_quiet = (a.significand & kQuietBit) != 0;
    const bool b_quiet = (b.significand & kQuietBit) != 0;
    if (a_quiet != b_quiet) {
      chosen = a_quiet ? a : b;
    } else if (a.significand != b.significand) {
      chosen = a.significand > b.significand ? a : b;
    } else {
      chosen = a.sign_exponent < b.sign_exponent ? a : b;
    }
  }
  chosen.significand |= kQuietBit;
  return chosen;
}

// For a binary operation: whether an operand is not a number, and then the
// result the unit gives for it.
bool NotANumber(SoftExtended a, SoftExtended b, Kind ka, Kind kb, SoftExtended& result) {
  if (ka == Kind::kUnsupported || kb == Kind::kUnsupported) {
    result = DefaultNaN();
    return true;
  }
  if (ka == Kind::kNaN || kb == Kind::kNaN) {
    result = PropagateNaN(a, b);
    return true;
  }
  return false;
}

SoftExtended AddSigned(SoftExtended a, SoftExtended b, bool negate_b) {
  const Kind ka = Classify(a);
  const Kind kb = Classify(b);
  SoftExtended result;
  if (NotANumber(a, b, ka, kb, result)) return result;
  bool sa = Sign(a);
  bool sb = Sign(b) != negate_b;
  if (ka == Kind::kInfinity) return kb == Kind::kInfinity && sa != sb ? DefaultNaN() : a;
  if (kb == Kind::kInfinity) return Pack(sb, kTopExponent, kIntegerBit);
  if (ka == Kind::kZero && kb == Kind::kZero) return Pack(sa && sb, 0, 0);
  int ea = ScaleExponent(a);
  int eb = ScaleExponent(b);
  if (ea < eb || (ea == eb && a.significand < b.significand)) {
    std::swap(a, b);
    std::swap(ea, eb);
    std::swap(sa, sb);
  }
  // a's significand with 63 bits below it, one bit above for the carry.
  const Wide ma = Wide{a.significand} << 63;
  const Wide mb = ShiftRightJam(Wide{b.significand} << 63, ea - eb);
  if (sa == sb) return RoundPack(sa, ea + 1, ma + mb);
  if (ma == mb) return Pack(false, 0, 0);  // x - x is +0 when rounding to nearest
  return RoundPack(sa, ea + 1, ma - mb);
}

// A finite value other than zero as a significand with its top bit set and
// the exponent that goes with it.
void Normalise(SoftExtended x, std::uint64_t& significand, int& exponent) {
  const int shift = std::countl_zero(x.significand);
  significand = x.significand << shift;
  exponent = ScaleExponent(x) - shift;
}

struct Narrow {
  int digits;        // of the significand, the hidden bit included
  int min_exponent;  // of a normal value, unbiased
  int max_exponent;
  int bias;
  int width;  // of the whole encoding
};
constexpr Narrow kFloat{24, -126, 127, 127, 32};
constexpr Narrow kDouble{53, -1022, 1023, 1023, 64};

// The bits of x rounded once to the narrower format, as fst stores it.
std::uint64_t RoundToNarrow(SoftExtended x, const Narrow& to) {
  const std::uint64_t sign = Sign(x) ? std::uint64_t{1} << (to.width - 1) : 0;
  const int fraction_bits = to.digits - 1;
  const std::uint64_t top = ((std::uint64_t{1} << (to.width - 1 - fraction_bits)) - 1)
                            << fraction_bits;  // exponent field all ones
  const std::uint64_t quiet = std::uint64_t{1} << (fraction_bits - 1);
  switch (Classify(x)) {
    case Kind::kUnsupported:
      return (std::uint64_t{1} << (to.width - 1)) | top | quiet;
    case Kind::kNaN:
      return sign | top | quiet | ((x.significand << 1) >> (64 - fraction_bits));
    case Kind::kInfinity:
      return sign | top;
    case Kind::kZero:
      return sign;
    case Kind::kFinite:
      break;
  }
  std::uint64_t significand;
  int exponent;
  Normalise(x, significand, exponent);
  exponent -= kBias;  // x = significand * 2^(exponent - 63)
  if (exponent > to.max_exponent) return sign | top;
  // Below the normal range, fewer digits are kept.
  const int below = exponent < to.min_exponent ? to.min_exponent - exponent : 0;
  std::uint64_t kept;  // at most 2^53: no carry out of the 64 bits
  RoundHigh(ShiftRightJam(Wide{significand} << 64, 64 - to.digits + below), kept);
  // The kept significand's top bit adds one to the exponent field, and a
  // carry out of it one more, which makes the largest finite value infinity
  // and the largest denormal the smallest normal value.
  const int field = below != 0 ? 0 : exponent + to.bias - 1;
  return sign | ((std::uint64_t(field) << fraction_bits) + kept);
}

// A float or double encoding widened exactly, as fld loads it (a signalling
// NaN quieted).
SoftExtended Widen(std::uint64_t bits, const Narrow& from) {
  const int fraction_bits = from.digits - 1;
  const bool sign = (bits >> (from.width - 1)) != 0;
  const int field = static_cast<int>((bits >> fraction_bits) &
                                     ((std::uint64_t{1} << (from.width - 1 - fraction_bits)) - 1));
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << fraction_bits) - 1);
  const int max_field = from.max_exponent + from.bias + 1;
  if (field == max_field) {
    if (fraction == 0) return Pack(sign, kTopExponent, kIntegerBit);
    return Pack(sign, kTopExponent, kIntegerBit | kQuietBit | (fraction << (64 - from.digits)));
  }
  if (field == 0) {
    if (fraction == 0) return Pack(sign, 0, 0);
    const int shift = std::countl_zero(fraction);
    // fraction * 2^(min_exponent - fraction_bits) with the top bit at 63.
    return Pack(sign, from.min_exponent - fraction_bits + 63 - shift + kBias, fraction << shift);
  }
  return Pack(sign, field - from.bias + kBias, kIntegerBit | (fraction << (64 - from.digits)));
}

}  // namespace

SoftExtended SoftFromFloat(float x) { return Widen(std::bit_cast<std::uint32_t>(x), kFloat); }
SoftExtended SoftFromDouble(double x) { return Widen(std::bit_cast<std::uint64_t>(x), kDouble); }

SoftExtended SoftFromUint64(std::uint64_t x) {
  if (x == 0) return Pack(false, 0, 0);
  const int shift = std::countl_zero(x);
  return Pack(false, 63 - shift + kBias, x << shift);
}

SoftExtended SoftFromInt64(std::int64_t x) {
  const bool negative = x < 0;
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(x) : static_cast<std::uint64_t>(x);
  SoftExtended result = SoftFromUint64(magnitude);
  if (negative) result = -result;
  return result;
}

float SoftToFloat(SoftExtended x) {
  return std::bit_cast<float>(static_cast<std::uint32_t>(RoundToNarrow(x, kFloat)));
}
double SoftToDouble(SoftExtended x) { return std::bit_cast<double>(RoundToNarrow(x, kDouble)); }

std::int64_t SoftToInt64(SoftExtended x) {
  constexpr auto kIndefinite = static_cast<std::int64_t>(kIntegerBit);
  const Kind kind = Classify(x);
  if (kind == Kind::kZero) return 0;
  if (kind != Kind::kFinite) return kIndefinite;
  const int exponent = ScaleExponent(x) - kBias;  // x = significand * 2^(exponent - 63)
  // At 2^63 or more nothing fits but -2^63, which is the indefinite's bits.
  if (exponent >= 63) return kIndefinite;
  std::uint64_t magnitude;
  RoundHigh(ShiftRightJam(Wide{x.significand} << 64, 63 - exponent), magnitude);
  if (magnitude >= kIntegerBit) return kIndefinite;
  const auto value = static_cast<std::int64_t>(magnitude);
  return Sign(x) ? -value : value;
}

SoftExtended SoftAdd(SoftExtended a, SoftExtended b) { return AddSigned(a, b, false); }
SoftExtended SoftSubtract(SoftExtended a, SoftExtended b) { return AddSigned(a, b, true); }

SoftExtended SoftMultiply(SoftExtended a, SoftExtended b) {
  const Kind ka = Classify(a);
  const Kind kb = Classify(b);
  SoftExtended result;
  if (NotANumber(a, b, ka, kb, result)) return result;
  const bool sign = Sign(a) != Sign(b);
  if (ka == Kind::kInfinity || kb == Kind::kInfinity) {
    if (ka == Kind::kZero || kb == Kind::kZero) return DefaultNaN();
    return Pack(sign, kTopExponent, kIntegerBit);
  }
  if (ka == Kind::kZero || kb == Kind::kZero) return Pack(sign, 0, 0);
  // The product is exact in 128 bits.
  return RoundPack(sign, ScaleExponent(a) + ScaleExponent(b) - kBias + 1,
                   Wide{a.significand} * b.significand);
}

SoftExtended SoftDivide(SoftExtended a, SoftExtended b) {
  const Kind ka = Classify(a);
  const Kind kb = Classify(b);
  SoftExtended result;
  if (NotANumber(a, b, ka, kb, result)) return result;
  const bool sign = Sign(a) != Sign(b);
  if (ka == Kind::kInfinity) {
    return kb == Kind::kInfinity ? DefaultNaN() : Pack(sign, kTopExponent, kIntegerBit);
  }
  if (kb == Kind::kInfinity) return Pack(sign, 0, 0);
  if (kb == Kind::kZero) {
    return ka == Kind::kZero ? DefaultNaN() : Pack(sign, kTopExponent, kIntegerBit);
  }
  if (ka == Kind::kZero) return Pack(sign, 0, 0);
  std::uint64_t na;
  std::uint64_t nb;
  int ea;
  int eb;
  Normalise(a, na, ea);
  Normalise(b, nb, eb);
  // Two 64-bit digits of the quotient, the first with its top bit set, and
  // the remainder as the sticky bit.
  const bool smaller = na < nb;
  const Wide numerator = Wide{na} << (smaller ? 64 : 63);
  const auto high = static_cast<std::uint64_t>(numerator / nb);
  const Wide remainder = numerator - Wide{high} * nb;
  const Wide next = remainder << 64;
  const auto low = static_cast<std::uint64_t>(next / nb);
  const bool inexact = next - Wide{low} * nb != 0;
  const Wide quotient = (Wide{high} << 64) | low | (inexact ? 1 : 0);
  return RoundPack(sign, ea - eb + kBias - (smaller ? 1 : 0), quotient);
}

bool SoftUnordered(SoftExtended a, SoftExtended b) { return SoftIsNaN(a) || SoftIsNaN(b); }

bool SoftIsNaN(SoftExtended x) {
  const Kind kind = Classify(x);
  return kind == Kind::kNaN || kind == Kind::kUnsupported;
}

bool SoftIsInf(SoftExtended x) { return Classify(x) == Kind::kInfinity; }

namespace {

// The order of two ordered values: -1, 0 or 1.
int Order(SoftExtended a, SoftExtended b) {
  const bool za = Classify(a) == Kind::kZero;
  const bool zb = Classify(b) == Kind::kZero;
  if (za && zb) return 0;
  const bool sa = Sign(a) && !za;
  const bool sb = Sign(b) && !zb;
  if (sa != sb) return sa ? -1 : 1;
  // Magnitudes by exponent, then significand; a pseudo-denormal equals the
  // normal value with exponent 1.
  const int ea = za ? 0 : ScaleExponent(a);
  const int eb = zb ? 0 : ScaleExponent(b);
  int order = 0;
  if (ea != eb) {
    order = ea < eb ? -1 : 1;
  } else if (a.significand != b.significand) {
    order = a.significand < b.significand ? -1 : 1;
  }
  return sa ? -order : order;
}

}  // namespace

bool SoftEqual(SoftExtended a, SoftExtended b) { return !SoftUnordered(a, b) && Order(a, b) == 0; }
bool SoftLess(SoftExtended a, SoftExtended b) { return !SoftUnordered(a, b) && Order(a, b) < 0; }
bool SoftLessEqual(SoftExtended a, SoftExtended b) {
  return !SoftUnordered(a, b) && Order(a, b) <= 0;
}

}  // namespace varno
