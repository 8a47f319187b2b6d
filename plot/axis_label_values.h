// Where an axis puts its labels: at the multiples of a step of 1, 2 or 5 times
// a power of ten that leaves the labels room. How a label reads is the
// window's business (window/axis_labels.h).
#ifndef VARNO_PLOT_AXIS_LABEL_VALUES_H_
#define VARNO_PLOT_AXIS_LABEL_VALUES_H_

#include <functional>
#include <vector>

namespace varno {

// The finest label step: three decimals is all the labels print.
inline constexpr double kFinestLabelStep = 0.001;

// The values at which an axis over [lo, hi], `length` pixels long, puts its
// labels: the multiples of the smallest step of the form 1, 2 or 5 times a
// power of ten that is at least `min_step` (and kFinestLabelStep) and whose
// labels do not overlap. `extent(value)` is a label's size in pixels along
// the axis. Empty when lo > hi or the axis has no length.
std::vector<double> AxisLabelValues(double lo, double hi, double length, double min_step,
                                    const std::function<double(double)>& extent);

}  // namespace varno

#endif  // VARNO_PLOT_AXIS_LABEL_VALUES_H_
