// Polylines cut to a rectangle: what stays inside, in pieces, with the
// crossings on the edges.
#include "plot/polyline_clip.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace varno {
namespace {

// The pieces as "x,y x,y | x,y x,y".
std::string Pieces(const std::vector<PixelPoint>& points) {
  const PixelRect rect{0, 0, 10, 10};
  std::ostringstream out;
  bool first_piece = true;
  for (const std::vector<PixelPoint>& piece : ClipPolyline(points, rect)) {
    if (!first_piece) out << " | ";
    first_piece = false;
    bool first = true;
    for (const PixelPoint& p : piece) {
      out << (first ? "" : " ") << p.x << ',' << p.y;
      first = false;
    }
  }
  return out.str();
}

TEST(PolylineClipTest, KeepsWhatIsInsideTheRectangleInPieces) {
  struct Case {
    std::vector<PixelPoint> points;
    const char* pieces;
  };
  const Case cases[] = {
      {{{1, 1}, {5, 5}, {9, 1}}, "1,1 5,5 9,1"},  // inside: as it is
      {{{-5, 5}, {5, 5}}, "0,5 5,5"},             // comes in over the left edge
      {{{5, 5}, {5, 20}}, "5,5 5,10"},            // leaves over the bottom
      {{{-10, 5}, {20, 5}}, "0,5 10,5"},          // right across
      // Out over the top and back: two pieces, cut on the edge.
      {{{2, 4}, {4, -4}, {6, -4}, {8, 4}}, "2,4 3,0 | 7,0 8,4"},
      {{{-5, -5}, {-1, 20}, {20, 20}}, ""},             // never inside
      {{{0, 0}, {10, 0}, {10, 10}}, "0,0 10,0 10,10"},  // along the edges: inside
      {{{3, 3}}, ""},                                   // one point: no segment
      {{}, ""},
      // A corner cut off: in over the left edge, out over the top.
      {{{-2, 4}, {4, -2}}, "0,2 2,0"},
  };
  for (const Case& c : cases) {
    std::string points;
    for (const PixelPoint& p : c.points) {
      points += std::to_string(p.x) + "," + std::to_string(p.y) + " ";
    }
    EXPECT_EQ(Pieces(c.points), c.pieces) << points;
  }
}

}  // namespace
}  // namespace varno
