// What a line series draws of many points: per pixel column of the visible
// X range, its lowest and its highest point, in the order they occur. Every
// column then spans what the full line spans there, no peak is ever lost,
// and the cost follows the pixels, not the points.
#ifndef VARNO_PLOT_ENVELOPE_H_
#define VARNO_PLOT_ENVELOPE_H_

#include <cstddef>
#include <vector>

#include "plot/min_max_summary.h"
#include "plot/value_column.h"

namespace varno {

// Indices (ascending, each once) of the points of (xs, ys) to draw when
// [x_lo, x_hi] spans `columns` pixel columns. xs is ascending; `summary` was
// built from ys. The nearest point outside the range on each side is
// included, so the line runs on to the plot's edges.
std::vector<std::size_t> EnvelopeIndices(const ValueColumn& xs, const ValueColumn& ys,
                                         const MinMaxSummary& summary, double x_lo, double x_hi,
                                         int columns);

}  // namespace varno

#endif  // VARNO_PLOT_ENVELOPE_H_
