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

#include "base/extended.h"
#include "io/decimal_separator.h"
#include "io/number_reader_internal.h"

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
