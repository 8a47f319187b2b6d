// The two roads of ExtendedFromChars (io/number_reader.h), apart for the tests
// that hold them to each other. Not for other callers.
#ifndef VARNO_IO_NUMBER_READER_INTERNAL_H_
#define VARNO_IO_NUMBER_READER_INTERNAL_H_

#include <cstddef>
#include <cstdint>

#include "base/extended.h"
#include "io/decimal_separator.h"
#include "io/powers_of_ten.h"

namespace varno {

struct NumberResult;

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

[[noreturn]] void ThrowStoreOverflow(int hour);

}  // namespace number_reader_internal
}  // namespace varno

#endif  // VARNO_IO_NUMBER_READER_INTERNAL_H_
