// Reading a decimal number from a field of the climate file: blanks, an
// optional sign, digits with an optional decimal separator, an optional
// exponent, blanks, and nothing else. The value is accumulated and scaled in
// x87 extended precision exactly as the model is defined on, not correctly
// rounded.
#ifndef VARNO_IO_NUMBER_READER_H_
#define VARNO_IO_NUMBER_READER_H_

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "io/decimal_separator.h"
#include "io/powers_of_ten.h"

namespace varno {

// The whole syntax: blanks, exponents, long mantissas. TextToExtended gives
// exactly what this gives; it only takes a shorter road for plain decimals.
bool TextToExtendedGeneral(std::string_view text,
                           const DecimalSeparator& separator,
                           long double* value);

namespace number_reader_internal {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether the text from p holds the separator. A separator with a NUL in it
// never matches here: the general syntax would end the text at that NUL.
inline bool StartsWithSeparator(const char* p, const char* end,
                                const DecimalSeparator& separator) {
  if (end - p < separator.size) return false;
  for (int i = 0; i < separator.size; ++i) {
    if (p[i] != separator.bytes[i] || p[i] == '\0') return false;
  }
  return true;
}

// The shape nearly every field has: an optional sign, then digits with at
// most one separator and at most 19 digits in all, and nothing else. Up to 19
// digits the accumulated integer stays below 2^64, so it is exact, and the
// scaling is the single division by 10^(fraction digits) that the general
// rule comes down to; the operations, and so the value, are the same. Returns
// false, with *value untouched, for any other text (including a valid one).
inline bool ReadPlainDecimal(std::string_view text,
                             const DecimalSeparator& separator,
                             long double* value) {
  const char* p = text.data();
  const char* const end = p + text.size();
  // Leading blanks belong to the general syntax.
  if (p == end || *p == ' ') return false;
  bool negative = false;
  if (*p == '+' || *p == '-') {
    negative = *p == '-';
    ++p;
  }
  std::uint64_t integer = 0;  // may wrap on long texts, which are refused below
  const char* const integer_start = p;
  while (p < end && IsDigit(*p)) integer = integer * 10 + static_cast<unsigned>(*p++ - '0');
  std::ptrdiff_t digits = p - integer_start;
  std::ptrdiff_t fraction_digits = 0;
  bool read_any = digits != 0;
  if (StartsWithSeparator(p, end, separator)) {
    p += separator.size;
    read_any = true;
    const char* const fraction_start = p;
    while (p < end && IsDigit(*p)) integer = integer * 10 + static_cast<unsigned>(*p++ - '0');
    fraction_digits = p - fraction_start;
    digits += fraction_digits;
  }
  if (p != end || !read_any || digits > 19) return false;
  long double result = static_cast<long double>(integer);
  if (fraction_digits != 0) result /= kTenPow1[fraction_digits];
  *value = negative ? -result : result;
  return true;
}

[[noreturn]] void ThrowStoreOverflow();

}  // namespace number_reader_internal

// Converts `text` (bytes in the locale's character set; a NUL ends it) to an
// extended value. Returns false when the text is not a valid number, which
// includes an accumulation or scaling beyond the extended range.
inline bool TextToExtended(std::string_view text,
                           const DecimalSeparator& separator,
                           long double* value) {
  return number_reader_internal::ReadPlainDecimal(text, separator, value) ||
         TextToExtendedGeneral(text, separator, value);
}

// Rounds an extended value to single precision for storing; a magnitude
// beyond the largest finite float raises EOverflow. Underflow is silent.
inline float StoreSingle(long double value) {
  const auto stored = static_cast<float>(value);
  if (std::isinf(stored)) number_reader_internal::ThrowStoreOverflow();
  return stored;
}

}  // namespace varno

#endif  // VARNO_IO_NUMBER_READER_H_
