// The real field of the result file: one value in scientific notation in
// exactly 23 characters with 15 significant digits and a full stop whatever
// the locale, the digits found by scaling in x87 extended precision.
#ifndef VARNO_IO_REAL_FIELD_H_
#define VARNO_IO_REAL_FIELD_H_

namespace varno {

inline constexpr int kRealFieldWidth = 23;

// Writes out[0..22] (no terminator): "-" or a blank, d.dddddddddddddd, "E",
// the exponent's sign and four exponent digits. Zero of either sign is
// " 0.00000000000000E+0000"; NaN, +inf and -inf are "Nan", "+Inf" and "-Inf"
// right-aligned. No locale, no allocation.
void FormatRealField(float value, char* out);

// The same for an extended value; a float widens to one exactly, so
// FormatRealField(f) is FormatExtendedRealField(f).
void FormatExtendedRealField(long double value, char* out);

}  // namespace varno

#endif  // VARNO_IO_REAL_FIELD_H_
