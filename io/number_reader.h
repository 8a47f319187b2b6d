// Reading a decimal number from a field of the climate file, in the manner of
// std::from_chars: bytes in, the value or a typed failure out, and where the
// reading stopped. The value is accumulated and scaled in x87 extended
// precision exactly as the model is defined on (base/extended.h), not
// correctly rounded. No locale is consulted: the separator is given.
//
// The grammar is that of std::from_chars with std::chars_format::general,
// with these differences:
//  - The whole text must be the number. Blanks (' ', nothing else) may stand
//    before and after it; any other byte after it is kTrailingText.
//  - A NUL byte ends the text; nothing after it is looked at.
//  - A leading '+' is allowed.
//  - The decimal separator is the given one, of one or more bytes. It may
//    stand without digits on either side: "." and "-." read as 0 and -0.
//  - An exponent may have no digits ("1e", "1e+" read as 1). Its digits are
//    read only while the exponent so far is below 500; any further digit is
//    trailing text ("1e5000" fails, "1e0499" reads as 1e499).
//  - No "inf", "nan" or hexadecimal forms.
//  - A mantissa or a scaled value beyond the extended range is kOutOfRange
//    (on success, value is finite); a negative power of ten of 5120 or more
//    gives 0, and smaller values underflow silently.
#ifndef VARNO_IO_NUMBER_READER_H_
#define VARNO_IO_NUMBER_READER_H_

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "base/extended.h"
#include "io/decimal_separator.h"
#include "io/powers_of_ten.h"

namespace varno {

enum class NumberError {
  kNone,
  kNoDigits,      // no digit and no separator: ptr is first
  kTrailingText,  // ptr is the first byte that belongs to no number
  kOutOfRange,    // ptr is the end of the text
};

struct NumberResult {
  const char* ptr;  // on success, the end of the text (last or its NUL)
  NumberError error;
};

// The two roads of ExtendedFromChars, here because it is inline; not for
// callers (the tests hold the roads to each other).
namespace number_reader_internal {

// The whole grammar: blanks, exponents, long mantissas.
NumberResult ReadGeneral(const char* first, const char* last, Extended& value,
                         const DecimalSeparator& separator);

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether the text from p holds the separator. A separator with a NUL in it
// never matches here: the general grammar would end the text at that NUL.
inline bool StartsWithSeparator(const char* p, const char* end, const DecimalSeparator& separator) {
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
// false, with `value` untouched, for any other text (including a valid one).
inline bool ReadPlainDecimal(const char* p, const char* const end,
                             const DecimalSeparator& separator, Extended& value) {
  // Leading blanks belong to the general grammar.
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
  Extended result = static_cast<Extended>(integer);
  if (fraction_digits != 0) result /= kTenPow1[fraction_digits];
  value = negative ? -result : result;
  return true;
}

// Raises EOverflow(hour), out of line: StoreSingle stays small.
[[noreturn]] void ThrowStoreOverflow(int hour);

}  // namespace number_reader_internal

// Reads [first, last) (bytes in the locale's character set); sets `value`
// only on success.
inline NumberResult ExtendedFromChars(const char* first, const char* last, Extended& value,
                                      const DecimalSeparator& separator) {
  if (number_reader_internal::ReadPlainDecimal(first, last, separator, value)) {
    return {last, NumberError::kNone};
  }
  return number_reader_internal::ReadGeneral(first, last, value, separator);
}

// Rounds an extended value to single precision for storing in the record of
// hour `hour`; a magnitude beyond the largest finite float raises
// EOverflow(hour). Underflow is silent.
inline float StoreSingle(Extended value, int hour) {
  const auto stored = static_cast<float>(value);
  if (std::isinf(stored)) number_reader_internal::ThrowStoreOverflow(hour);
  return stored;
}

}  // namespace varno

#endif  // VARNO_IO_NUMBER_READER_H_
