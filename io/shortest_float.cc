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
  // The nine digits with leading zeros, the significant ones last, at a
  // fixed place; every copy below moves a fixed number of bytes and the
  // text's end is set by the pointer: no branch on the digits but the
  // layout's own, no call for a short copy.
  char text[24] = {};
  PutDigitPair(text, digits / 10000000 % 100);
  PutDigitPair(text + 2, digits / 100000 % 100);
  PutDigitPair(text + 4, digits / 1000 % 100);
  PutDigitPair(text + 6, digits / 10 % 100);
  text[8] = static_cast<char>('0' + digits % 10);
  const int n = 1 + (digits >= 10) + (digits >= 100) + (digits >= 1000) + (digits >= 10000) +
                (digits >= 100000) + (digits >= 1000000) + (digits >= 10000000) +
                (digits >= 100000000);
  const char* const significant = text + 9 - n;
  const int scientific_exponent = exponent + n - 1;
  const int exponent_magnitude = scientific_exponent < 0 ? -scientific_exponent : scientific_exponent;
  // A float's decimal exponent has two digits (-45 to 38).
  const int scientific = n + (n > 1 ? 1 : 0) + 2 + 2;
  const int fixed = exponent >= 0 ? n + exponent : n + exponent > 0 ? n + 1 : 2 - exponent;

  if (std::signbit(value)) *out++ = '-';
  if (fixed <= scientific) {
    // Fixed is the shorter only while the zeros it adds are few (at most 4
    // after the digits, 3 after the point), so each fits the room.
    if (exponent >= 0) {
      std::memcpy(out, significant, 9);
      out += n;
      std::memset(out, '0', 8);
      return out + exponent;
    }
    const int whole = n + exponent;  // digits before the point
    if (whole > 0) {
      std::memcpy(out, significant, 9);
      out += whole;
      *out++ = '.';
      std::memcpy(out, significant + whole, 9);
      return out + (n - whole);
    }
    *out++ = '0';
    *out++ = '.';
    std::memset(out, '0', 8);
    out += -whole;
    std::memcpy(out, significant, 9);
    return out + n;
  }
  *out++ = significant[0];
  if (n > 1) {
    *out++ = '.';
    std::memcpy(out, significant + 1, 8);
    out += n - 1;
  }
  *out++ = 'e';
  *out++ = scientific_exponent < 0 ? '-' : '+';
  PutDigitPair(out, static_cast<std::uint32_t>(exponent_magnitude));
  return out + 2;
}

}  // namespace varno
