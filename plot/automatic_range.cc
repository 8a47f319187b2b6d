/*
 * Turns the data extents gathered by DataExtents into the ranges both axes show, widening a
 * single-value range and raising each top by the axis' free pixels.
 */
#include "plot/automatic_range.h"

#include <algorithm>

namespace varno {

// The infinite start values give way to the first series' bounds.
void DataExtents::Add(const ViewRange& x, const ViewRange& y) {
  x_.lo = std::min(x_.lo, x.lo);
  x_.hi = std::max(x_.hi, x.hi);
  y_.lo = std::min(y_.lo, y.lo);
  y_.hi = std::max(y_.hi, y.hi);
}

ViewRange AutomaticRange(const ViewRange& extent, const AxisRoom& room) {
  ViewRange range = extent;
  if (range.lo == range.hi) {
    range.lo -= 1;
    range.hi += 1;
  }
  // The top m leaves the offset free: (m - hi) / (m - lo) * length = offset.
  if (room.maximum_offset <= 0 || room.length <= room.maximum_offset) return range;
  // Example: lo 0, hi 90, length 100, offset 10 gives a top of 9000 / 90 = 100.
  range.hi = (range.hi * room.length - room.maximum_offset * range.lo) /
             (room.length - room.maximum_offset);
  return range;
}

void AutomaticRanges(const DataExtents& extents, const AxisRoom& x_room, const AxisRoom& y_room,
                     ViewRange& x, ViewRange& y) {
  // With no points the extents are still inverted infinities.
  if (extents.Empty()) {
    x = AutomaticRange({0, 1}, x_room);
    y = AutomaticRange({0, 1}, y_room);
    return;
  }
  x = AutomaticRange(extents.X(), x_room);
  y = AutomaticRange(extents.Y(), y_room);
}

}  // namespace varno
