#include "io/shortest_float.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#define FMT_HEADER_ONLY 1
#include <fmt/format.h>

#include "io/digit_pairs.h"

namespace varno {

char* PutShortest(char* out, float value) {
  // Zero, the non-finite values and whole numbers from 2^24 on (which the
  // C++ library writes with all their digits when it writes them fixed)
  // take the library's way; every other value its shortest digits from
  // Dragonbox, several times faster, laid out here as the library would.
  const float magnitude = std::fabs(value);
  if (!(magnitude > 0.0f && magnitude < 0x1p24f)) {
    return std::to_chars(out, out + kShortestFloatMax, value).ptr;
  }
  const auto decimal = fmt::detail::dragonbox::to_decimal(magnitude);
  // value = digits * 10^exponent, digits below 10^9.
  const std::uint32_t digits = decimal.significand;
  const int exponent = decimal.exponent;
  const int n = DecimalLength(digits);
  const int scientific_exponent = exponent + n - 1;
  const int exponent_magnitude = scientific_exponent < 0 ? -scientific_exponent : scientific_exponent;
  // A float's decimal exponent has two digits (-45 to 38).
  const int scientific = n + (n > 1 ? 1 : 0) + 2 + 2;
  const int fixed = exponent >= 0 ? n + exponent : n + exponent > 0 ? n + 1 : 2 - exponent;

  if (std::signbit(value)) *out++ = '-';
  char text[10];
  PutDecimal(text, digits);
  if (fixed <= scientific) {
    if (exponent >= 0) {
      std::memcpy(out, text, static_cast<std::size_t>(n));
      out += n;
      std::memset(out, '0', static_cast<std::size_t>(exponent));
      return out + exponent;
    }
    const int whole = n + exponent;  // digits before the point
    if (whole > 0) {
      std::memcpy(out, text, static_cast<std::size_t>(whole));
      out += whole;
      *out++ = '.';
      std::memcpy(out, text + whole, static_cast<std::size_t>(n - whole));
      return out + (n - whole);
    }
    *out++ = '0';
    *out++ = '.';
    std::memset(out, '0', static_cast<std::size_t>(-whole));
    out += -whole;
    std::memcpy(out, text, static_cast<std::size_t>(n));
    return out + n;
  }
  *out++ = text[0];
  if (n > 1) {
    *out++ = '.';
    std::memcpy(out, text + 1, static_cast<std::size_t>(n - 1));
    out += n - 1;
  }
  *out++ = 'e';
  *out++ = scientific_exponent < 0 ? '-' : '+';
  PutDigitPair(out, static_cast<std::uint32_t>(exponent_magnitude));
  return out + 2;
}

}  // namespace varno
