// The ranges the axes show while they follow the data: from the smallest
// to the largest X and Y of the shown series, a range over a single value
// widened by one on each side (a range needs a length), and the top raised
// so that the axis' MaximumOffset pixels stay free above (right of) the
// largest value. These ranges are also the limits of every pan and zoom.
#ifndef VARNO_PLOT_AUTOMATIC_RANGE_H_
#define VARNO_PLOT_AUTOMATIC_RANGE_H_

#include <limits>

#include "plot/view_range.h"

namespace varno {

// The smallest and the largest X and Y over the series added so far.
class DataExtents {
 public:
  // A series with points from x.lo to x.hi whose values span y.lo to y.hi.
  void Add(const ViewRange& x, const ViewRange& y);
  // No series with points was added.
  bool Empty() const { return x_.lo > x_.hi; }
  const ViewRange& X() const { return x_; }
  const ViewRange& Y() const { return y_; }

 private:
  static constexpr double kInfinity = std::numeric_limits<double>::infinity();
  ViewRange x_{kInfinity, -kInfinity};
  ViewRange y_{kInfinity, -kInfinity};
};

// How an axis is laid out: its length in pixels (the plot's width for the
// time axis, its height for the value axis) and the pixels to leave free
// above the largest value (none when zero or negative, or when the axis is
// not longer than that).
struct AxisRoom {
  double length;
  double maximum_offset;
};

// One axis' automatic range over data from `extent.lo` to `extent.hi`.
ViewRange AutomaticRange(const ViewRange& extent, const AxisRoom& room);

// Both axes' automatic ranges; 0 to 1 on each when there are no points.
void AutomaticRanges(const DataExtents& extents, const AxisRoom& x_room, const AxisRoom& y_room,
                     ViewRange& x, ViewRange& y);

}  // namespace varno

#endif  // VARNO_PLOT_AUTOMATIC_RANGE_H_
