// A polyline cut to a rectangle, for pictures whose format keeps no clip of
// its own (SVG): the pieces that lie inside, each a polyline again, in the
// order of the points.
#ifndef VARNO_PLOT_POLYLINE_CLIP_H_
#define VARNO_PLOT_POLYLINE_CLIP_H_

#include <span>
#include <vector>

#include "plot/drag_gesture.h"

namespace varno {

// Edges included; y grows downwards, as in the chart's pixels.
struct PixelRect {
  double left, top, right, bottom;
};

// The parts of the polyline through `points` (finite) inside `rect`: a
// segment that leaves the rectangle ends its piece where it crosses the
// edge, one that comes back starts a new piece there. Segments wholly
// outside give nothing; a piece has at least two points.
std::vector<std::vector<PixelPoint>> ClipPolyline(std::span<const PixelPoint> points,
                                                  const PixelRect& rect);

}  // namespace varno

#endif  // VARNO_PLOT_POLYLINE_CLIP_H_
