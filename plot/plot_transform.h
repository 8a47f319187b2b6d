// The transform between the chart's pixels (y growing downwards) and the
// data: the plot's rectangle on screen shows the view's X range from left
// to right and its Y range from bottom to top.
#ifndef VARNO_PLOT_PLOT_TRANSFORM_H_
#define VARNO_PLOT_PLOT_TRANSFORM_H_

#include "plot/drag_gesture.h"
#include "plot/view_range.h"

namespace varno {

// The plot's rectangle in pixels.
struct PlotArea {
  double left = 0, top = 0, width = 0, height = 0;
  double Right() const { return left + width; }
  double Bottom() const { return top + height; }
  bool Empty() const { return !(width > 0) || !(height > 0); }
  // Edges included, as the toolkit's rectangles count them.
  bool Contains(PixelPoint p) const {
    return !Empty() && p.x >= left && p.x <= Right() && p.y >= top && p.y <= Bottom();
  }
  bool operator==(const PlotArea&) const = default;
};

struct PlotTransform {
  PlotArea area;
  ViewRange x, y;

  double DataX(double pixel_x) const {
    return x.lo + (pixel_x - area.left) / area.width * x.Span();
  }
  double DataY(double pixel_y) const {
    return y.hi - (pixel_y - area.top) / area.height * y.Span();
  }
  double PixelX(double data_x) const { return area.left + (data_x - x.lo) / x.Span() * area.width; }
  double PixelY(double data_y) const {
    return area.Bottom() - (data_y - y.lo) / y.Span() * area.height;
  }
};

}  // namespace varno

#endif  // VARNO_PLOT_PLOT_TRANSFORM_H_
