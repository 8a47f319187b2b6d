// Reading a decimal number from a field of the climate file: blanks, an
// optional sign, digits with an optional decimal separator, an optional
// exponent, blanks, and nothing else. The value is accumulated and scaled in
// x87 extended precision exactly as the model is defined on, not correctly
// rounded.
#ifndef VARNO_IO_NUMBER_READER_H_
#define VARNO_IO_NUMBER_READER_H_

#include <string_view>

#include "io/decimal_separator.h"

namespace varno {

// Converts `text` (bytes in the locale's character set; a NUL ends it) to an
// extended value. Returns false when the text is not a valid number, which
// includes an accumulation or scaling beyond the extended range.
bool TextToExtended(std::string_view text, const DecimalSeparator& separator,
                    long double* value);

// Rounds an extended value to single precision for storing; a magnitude
// beyond the largest finite float raises EOverflow. Underflow is silent.
float StoreSingle(long double value);

}  // namespace varno

#endif  // VARNO_IO_NUMBER_READER_H_
