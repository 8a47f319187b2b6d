#include "io/real_field.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "base/extended.h"
#include "io/digit_pairs.h"
#include "io/powers_of_ten.h"
#include "io/real_field_internal.h"

namespace varno {

namespace {

constexpr char kZeroField[kRealFieldWidth + 1] = " 0.00000000000000E+0000";
constexpr char kNanField[kRealFieldWidth + 1] = "                    Nan";
constexpr char kPlusInfField[kRealFieldWidth + 1] = "                   +Inf";
constexpr char kMinusInfField[kRealFieldWidth + 1] = "                   -Inf";

constexpr std::uint64_t kTenPow14 = 100000000000000ULL;
constexpr std::uint64_t kTenPow15 = 1000000000000000ULL;
constexpr std::uint64_t kTenPow18 = 1000000000000000000ULL;

// e with x in [2^e, 2^(e+1)) for a finite x other than zero; denormals
// included.
int BinaryExponent(const ExtendedImage& parts) {
  const int field = parts.sign_exponent & 0x7FFF;
  return (field == 0 ? -16382 : field - 16383) - std::countl_zero(parts.significand);
}

// x rounded to the nearest integer, ties to even (the unit rounds to nearest
// throughout the program).
std::uint64_t RoundToInteger(Extended x) { return static_cast<std::uint64_t>(RoundToInt64(x)); }

// The field of a finite magnitude other than zero whose binary exponent is
// `binary_exponent`.
void FormatMagnitude(Extended magnitude, int binary_exponent, bool negative, char* out) {
  // Scale into [1, 16) by the power of ten estimated from the binary
  // exponent e: floor(e * log10(2)) with log10(2) taken as 19728 / 65536,
  // which is 0 exactly for e in 0..3. One step nearly always lands there.
  int exponent = 0;
  for (;;) {
    const int estimate = (binary_exponent * 19728) >> 16;
    if (estimate == 0) break;
    exponent += estimate;
    magnitude = DivideByPowerOfTen(magnitude, estimate);
    if (magnitude >= Extended(1) && magnitude < Extended(16)) break;
    binary_exponent = BinaryExponent(ImageOf(magnitude));
  }

  // 18 significant digits (19 when the scaled value is 10 or more); keep the
  // first 16 of them.
  const Extended scaled = magnitude * kTenPow1[17];
  const std::uint64_t digits = RoundToInteger(scaled);
  std::uint64_t sixteen;
  if (digits >= kTenPow18) {
    sixteen = digits / 1000;
    ++exponent;
  } else {
    sixteen = digits / 100;
  }
  // 15 digits, the 16th alone deciding: 5 or more rounds up.
  std::uint64_t fifteen = sixteen / 10;
  if (sixteen % 10 >= 5 && ++fifteen == kTenPow15) {
    fifteen = kTenPow14;
    ++exponent;
  }

  out[0] = negative ? '-' : ' ';
  const auto first = static_cast<std::uint32_t>(fifteen / kTenPow14);
  const std::uint64_t rest = fifteen - first * kTenPow14;
  out[1] = static_cast<char>('0' + first);
  out[2] = '.';
  // The other 14 digits: 6 then 8.
  const auto high = static_cast<std::uint32_t>(rest / 100000000);
  const auto low = static_cast<std::uint32_t>(rest % 100000000);
  PutDigitPair(out + 3, high / 10000);
  PutDigitPair(out + 5, high / 100 % 100);
  PutDigitPair(out + 7, high % 100);
  const std::uint32_t low_high = low / 10000;
  const std::uint32_t low_low = low % 10000;
  PutDigitPair(out + 9, low_high / 100);
  PutDigitPair(out + 11, low_high % 100);
  PutDigitPair(out + 13, low_low / 100);
  PutDigitPair(out + 15, low_low % 100);
  out[17] = 'E';
  out[18] = exponent < 0 ? '-' : '+';
  const auto size = static_cast<std::uint32_t>(exponent < 0 ? -exponent : exponent);
  PutDigitPair(out + 19, size / 100);
  PutDigitPair(out + 21, size % 100);
}

}  // namespace

void FormatRealField(float value, char* out) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const std::uint32_t magnitude_bits = bits & 0x7FFFFFFFu;
  const bool negative = (bits >> 31) != 0;
  if (magnitude_bits == 0) {
    std::memcpy(out, kZeroField, kRealFieldWidth);
  } else if (magnitude_bits < 0x7F800000u) {
    const int field = static_cast<int>(magnitude_bits >> 23);
    const int binary_exponent =
        field != 0 ? field - 127 : 31 - 149 - std::countl_zero(magnitude_bits);  // subnormal
    FormatMagnitude(static_cast<Extended>(std::bit_cast<float>(magnitude_bits)), binary_exponent,
                    negative, out);
  } else if (magnitude_bits == 0x7F800000u) {
    std::memcpy(out, negative ? kMinusInfField : kPlusInfField, kRealFieldWidth);
  } else {
    std::memcpy(out, kNanField, kRealFieldWidth);
  }
}

void FormatExtendedRealField(Extended value, char* out) {
  // Classified by its bits: no comparison that could raise an invalid
  // operation on a NaN.
  const ExtendedImage parts = ImageOf(value);
  const bool negative = (parts.sign_exponent & 0x8000) != 0;
  const int field = parts.sign_exponent & 0x7FFF;
  if (field == 0x7FFF) {
    const bool infinity = (parts.significand << 1) == 0;
    std::memcpy(out,
                !infinity  ? kNanField
                : negative ? kMinusInfField
                           : kPlusInfField,
                kRealFieldWidth);
  } else if (parts.significand == 0) {
    std::memcpy(out, kZeroField, kRealFieldWidth);
  } else {
    FormatMagnitude(negative ? -value : value, BinaryExponent(parts), negative, out);
  }
}

}  // namespace varno
