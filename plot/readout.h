// What the chart's read-out shows for the pointer at one place on the time
// axis: the one hour nearest to it, or, where a pixel column holds several
// hours, all the hours of that column. Every query costs a few binary
// searches; the extremes over a column come from the series' min/max
// summary, so nothing here walks the points.
#ifndef VARNO_PLOT_READOUT_H_
#define VARNO_PLOT_READOUT_H_

#include <cstddef>

#include "plot/value_column.h"

namespace varno {

// Indices first..last (both included) of points of a series.
struct PointSpan {
  std::size_t first;
  std::size_t last;
  bool Single() const { return first == last; }
};

// The points the read-out names for the pointer at `x` when the time axis
// shows [x_lo, x_hi] over `columns` pixel columns (at least 1), column k
// covering [x_lo + k * w, x_lo + (k + 1) * w) with w = (x_hi - x_lo) /
// columns, the last one x_hi too, as the drawn envelope does. The column
// under the pointer (the first or the last for a pointer beyond the axis)
// when it holds two points or more; otherwise the point nearest to `x`.
// `xs` is ascending; false when it is empty or the axis has no span.
bool ReadoutPoints(const ValueColumn& xs, double x_lo, double x_hi, double columns, double x,
                   PointSpan& out);

// The points of ascending `xs` with x_first <= x <= x_last; false when there
// are none.
bool PointsBetween(const ValueColumn& xs, double x_first, double x_last, PointSpan& out);

// How many decimals the read-out prints `value` with: 3, or as many as give
// 3 significant digits when |value| is below 0.01 (0.00412: 5). -1 below
// 1e-6, where the value is printed in scientific form with 3 significant
// digits instead.
int ReadoutDecimals(double value);

}  // namespace varno

#endif  // VARNO_PLOT_READOUT_H_
