// How axis labels read (where they go is plot/axis_label_values.h): values
// are printed in the "#,##0.###" form (groups of three digits, at least one
// integer digit, up to three decimals with trailing zeros dropped) with the
// locale's decimal and group separators.
#ifndef VARNO_WINDOW_AXIS_LABELS_H_
#define VARNO_WINDOW_AXIS_LABELS_H_

#include <QLocale>
#include <QString>

namespace varno {

// `value` in the "#,##0.###" form: 1234.5 reads "1,234.5" in English and
// "1.234,5" in German; a value that rounds to zero reads "0".
QString FormatAxisValue(double value, const QLocale& locale);

// A mould index as the read-out prints it, with the locale's separators:
// 3 decimals ("0.412"), 3 significant digits below 0.01 ("0.00412"), and
// the scientific form below 1e-6 ("1.23e-07").
QString FormatReadoutValue(double value, const QLocale& locale);

}  // namespace varno

#endif  // VARNO_WINDOW_AXIS_LABELS_H_
