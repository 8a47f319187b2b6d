/*
 * Converts doubles to the shortest decimal text that reads back as the same double, and reads
 * decimal text back. Where the library has floating-point charconv, std::to_chars and
 * std::from_chars are used. Otherwise VARNO_FMT_DIGITS is set, and fmt's Dragonbox and fast_float
 * are used instead. ShortestDigits gives the digits as an integer and a power of ten, and
 * LayOutDecimal chooses the fixed or scientific form from them. AppendShortest combines the two in
 * the fmt build, or uses to_chars' own text otherwise.
 */
#include "io/import/shortest_decimal.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#if !(defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L)
#define VARNO_FMT_DIGITS 1
#define FMT_HEADER_ONLY 1
#include <fast_float/fast_float.h>
#include <fmt/format.h>
#endif

namespace varno {
namespace {

int DigitCount(std::uint64_t n) {
  int count = 1;
  while (n >= 10) n /= 10, ++count;
  return count;
}

// A 128-bit unsigned integer, a compiler extension, so that whole doubles below 2^128 fit exactly.
__extension__ typedef unsigned __int128 Wide;

// The digits of a whole double below 2^128, exactly.
std::string ExactWhole(double whole) {
  int exponent = 0;
  const double fraction = std::frexp(whole, &exponent);  // whole = fraction * 2^exponent
  // The 53-bit significand as an integer, shifted by exponent − 53. For 2^60, frexp gives 0.5 and
  // 61, so 2^52 << 8 = 2^60. The only caller passes values of at least 2^53, so the exponent is at
  // least 54 and the shift is never negative.
  Wide n = static_cast<Wide>(static_cast<std::uint64_t>(std::ldexp(fraction, 53)))
           << (exponent - 53);
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(n % 10)));
    n /= 10;
  } while (n != 0);
  return digits;
}

}  // namespace

DecimalDigits ShortestDigits(double value) {
#ifdef VARNO_FMT_DIGITS
  const auto decimal = fmt::detail::dragonbox::to_decimal(std::fabs(value));
  return {decimal.significand, decimal.exponent};
#else
  // The shortest digits in scientific form: d.ddde±x.
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                       std::chars_format::scientific);
  DecimalDigits result;
  // Stays 0 before the point, is set to −1 at the point, and is decremented once per digit after
  // it. For "1.25e-03" it ends at −3, so places is 2, digits is 125 and the exponent is −3 − 2 =
  // −5, which gives 125·10^-5 = 0.00125.
  int fraction = 0;
  const char* p = buffer;
  for (; p < end && *p != 'e'; ++p) {
    if (*p == '.') {
      fraction = -1;
      continue;
    }
    result.digits = result.digits * 10 + static_cast<std::uint64_t>(*p - '0');
    if (fraction < 0 || fraction > 0) --fraction;
  }
  const int places = fraction < 0 ? -fraction - 1 : 0;
  int exponent = 0;
  // p is on the 'e'; the exponent's digits start after it, or after a '+'.
  if (p < end && p[1] == '+') ++p;  // from_chars takes no plus sign
  std::from_chars(p + 1, end, exponent);
  result.exponent = exponent - places;
  return result;
#endif
}

void AppendShortest(std::string& out, double value, char mark) {
#ifdef VARNO_FMT_DIGITS
  // Zero gets empty digits, so LayOutDecimal writes "0", or "-0" for a negative zero.
  LayOutDecimal(out, value, value == 0 ? DecimalDigits{} : ShortestDigits(value), mark);
#else
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  for (char* p = buffer; p < end; ++p) {
    if (*p == '.') *p = mark;
  }
  out.append(buffer, static_cast<std::size_t>(end - buffer));
#endif
}

void LayOutDecimal(std::string& out, double value, const DecimalDigits& d, char mark) {
  if (std::signbit(value)) out.push_back('-');
  if (d.digits == 0) {
    out.push_back('0');
    return;
  }
  const std::string digits = std::to_string(d.digits);
  const int n = static_cast<int>(digits.size());
  // For 125·10^-5, n is 3 and the scientific exponent is −3. Scientific "1.25e-03" counts 3
  // digits, 1 point, 2 for 'e' and sign, and 2 exponent digits, so 8. Fixed "0.00125" counts 7, so
  // fixed wins.
  const int scientific_exponent = d.exponent + n - 1;
  const int exponent_digits =
      std::max(2, DigitCount(static_cast<std::uint64_t>(std::abs(scientific_exponent))));
  const int scientific = n + (n > 1 ? 1 : 0) + 2 + exponent_digits;
  // Fixed length is the digits plus trailing zeros for a whole number, the digits plus a point
  // when the point falls inside them, or "0." plus leading zeros plus the digits.
  const int fixed = d.exponent >= 0 ? n + d.exponent : n + d.exponent > 0 ? n + 1 : 2 - d.exponent;
  if (fixed <= scientific) {
    // From 2^53 upward, the shortest digits padded with zeros need not equal the double, so the
    // exact integer is written instead.
    if (d.exponent > 0 && std::fabs(value) >= 0x1p53) {
      out += ExactWhole(std::fabs(value));
    } else if (d.exponent >= 0) {
      out += digits;
      out.append(static_cast<std::size_t>(d.exponent), '0');
    } else if (n + d.exponent > 0) {
      out.append(digits, 0, static_cast<std::size_t>(n + d.exponent));
      out.push_back(mark);
      out.append(digits, static_cast<std::size_t>(n + d.exponent), std::string::npos);
    } else {
      out.push_back('0');
      out.push_back(mark);
      out.append(static_cast<std::size_t>(-(n + d.exponent)), '0');
      out += digits;
    }
    return;
  }
  out.push_back(digits[0]);
  if (n > 1) {
    out.push_back(mark);
    out.append(digits, 1, std::string::npos);
  }
  out.push_back('e');
  out.push_back(scientific_exponent < 0 ? '-' : '+');
  // The exponent always has at least two digits: 1e5 is written "1e+05".
  const std::string exponent = std::to_string(std::abs(scientific_exponent));
  if (exponent.size() < 2) out.push_back('0');
  out += exponent;
}

bool ReadDouble(const char* first, const char* last, double& value) {
  double read = 0;
#ifdef VARNO_FMT_DIGITS
  const auto [ptr, ec] = fast_float::from_chars(first, last, read);
#else
  const auto [ptr, ec] = std::from_chars(first, last, read);
#endif
  // Fails when any text is left unread or the result is infinite or NaN; value is changed only on
  // success.
  if (ec != std::errc() || ptr != last || !std::isfinite(read)) return false;
  value = read;
  return true;
}

}  // namespace varno
