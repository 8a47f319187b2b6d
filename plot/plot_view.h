// What the chart's two axes show: each axis' range, and whether it follows
// the data (automatic) or was set by a zoom or a pan. The view history and
// a pan by dragging keep and restore it whole.
#ifndef VARNO_PLOT_PLOT_VIEW_H_
#define VARNO_PLOT_PLOT_VIEW_H_

#include "plot/view_range.h"

namespace varno {

struct PlotView {
  bool x_automatic, y_automatic;
  ViewRange x, y;
  bool operator==(const PlotView&) const = default;
};

}  // namespace varno

#endif  // VARNO_PLOT_PLOT_VIEW_H_
