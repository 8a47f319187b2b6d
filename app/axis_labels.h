// Axis labels: where they go and how they read. Values are printed in the
// "#,##0.###" form (groups of three digits, at least one integer digit, up
// to three decimals with trailing zeros dropped) with the locale's decimal
// and group separators.
#ifndef VARNO_APP_AXIS_LABELS_H_
#define VARNO_APP_AXIS_LABELS_H_

#include <QLocale>
#include <QString>
#include <functional>
#include <vector>

namespace varno {

// The finest label step: three decimals is all the format prints.
inline constexpr double kFinestLabelStep = 0.001;

// `value` in the "#,##0.###" form: 1234.5 reads "1,234.5" in English and
// "1.234,5" in German; a value that rounds to zero reads "0".
QString FormatAxisValue(double value, const QLocale& locale);

// The values at which an axis over [lo, hi], `length` pixels long, puts its
// labels: the multiples of the smallest step of the form 1, 2 or 5 times a
// power of ten that is at least `min_step` (and kFinestLabelStep) and whose
// labels do not overlap. `extent(value)` is a label's size in pixels along
// the axis. Empty when lo > hi or the axis has no length.
std::vector<double> AxisLabelValues(double lo, double hi, double length, double min_step,
                                    const std::function<double(double)>& extent);

}  // namespace varno

#endif  // VARNO_APP_AXIS_LABELS_H_
