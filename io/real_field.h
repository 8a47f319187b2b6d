// The real field of the result file: one value in scientific notation in
// exactly kRealFieldWidth (23) characters (io/file_format.h) with 15
// significant digits and a full stop whatever the locale, the digits found by
// scaling in x87 extended precision (base/extended.h).
#ifndef VARNO_IO_REAL_FIELD_H_
#define VARNO_IO_REAL_FIELD_H_

#include "io/file_format.h"

namespace varno {

// Writes out[0..22] (no terminator): "-" or a blank, d.dddddddddddddd, "E",
// the exponent's sign and four exponent digits. Zero of either sign is
// " 0.00000000000000E+0000"; NaN, +inf and -inf are "Nan", "+Inf" and "-Inf"
// right-aligned. No locale, no allocation.
void FormatRealField(float value, char* out);

}  // namespace varno

#endif  // VARNO_IO_REAL_FIELD_H_
