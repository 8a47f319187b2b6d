#include "plot/polyline_clip.h"

namespace varno {

namespace {

// Liang and Barsky's test of one edge: the part of the segment with
// p * t <= q is inside it; narrows [t0, t1] to that part, false when
// nothing is left.
bool Edge(double p, double q, double& t0, double& t1) {
  if (p == 0) return q >= 0;
  const double t = q / p;
  if (p < 0) {
    if (t > t1) return false;
    if (t > t0) t0 = t;
  } else {
    if (t < t0) return false;
    if (t < t1) t1 = t;
  }
  return true;
}

}  // namespace

std::vector<std::vector<PixelPoint>> ClipPolyline(std::span<const PixelPoint> points,
                                                  const PixelRect& rect) {
  std::vector<std::vector<PixelPoint>> pieces;
  bool open = false;  // the last piece ends at this segment's start
  for (std::size_t i = 1; i < points.size(); ++i) {
    const PixelPoint a = points[i - 1];
    const PixelPoint b = points[i];
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    double t0 = 0;
    double t1 = 1;
    if (!(Edge(-dx, a.x - rect.left, t0, t1) && Edge(dx, rect.right - a.x, t0, t1) &&
          Edge(-dy, a.y - rect.top, t0, t1) && Edge(dy, rect.bottom - a.y, t0, t1))) {
      open = false;
      continue;
    }
    // The ends themselves where they are inside: no rounding in a*(1-t)+b*t.
    const PixelPoint from = t0 == 0 ? a : PixelPoint{a.x + t0 * dx, a.y + t0 * dy};
    const PixelPoint to = t1 == 1 ? b : PixelPoint{a.x + t1 * dx, a.y + t1 * dy};
    if (!open || t0 > 0) pieces.push_back({from});
    pieces.back().push_back(to);
    open = t1 == 1;
  }
  return pieces;
}

}  // namespace varno
