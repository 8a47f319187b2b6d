// Panning and zooming a range: inside the data's range, never further out,
// never narrower than the smallest span, and the anchor stays in place.
#include "plot/view_range.h"

#include <gtest/gtest.h>

namespace varno {
namespace {

constexpr ViewRange kLimit{1, 1001};

TEST(ViewRangeTest, PanStopsAtTheLimit) {
  struct Case {
    ViewRange view;
    double delta;
    ViewRange want;
  };
  const Case cases[] = {
      {{100, 200}, 50, {150, 250}},     // free to move
      {{100, 200}, -50, {50, 150}},     //
      {{100, 200}, -500, {1, 101}},     // stops at the left end
      {{900, 1000}, 500, {901, 1001}},  // and at the right end
      {{1, 1001}, 30, {1, 1001}},       // the whole range does not move
      {{-50, 100}, -10, {-50, 100}},    // already out on the left: not further
      {{-50, 100}, 10, {-40, 110}},     // but back in
      {{-50, 1100}, 10, {-50, 1100}},   // wider than the limit: stays
      {{100, 200}, 0, {100, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.view.lo << ".." << c.view.hi << " by " << c.delta);
    EXPECT_EQ(Pan(c.view, c.delta, kLimit), c.want);
  }
}

TEST(ViewRangeTest, ZoomKeepsTheAnchorInPlace) {
  const ViewRange view{100, 300};
  for (const double anchor : {100.0, 150.0, 250.0, 300.0}) {
    for (const double factor : {0.5, 0.8, 1.25}) {
      SCOPED_TRACE(::testing::Message() << anchor << " x" << factor);
      const ViewRange out = ZoomAround(view, anchor, factor, kLimit, 2);
      EXPECT_DOUBLE_EQ(out.Span(), 200 * factor);
      // The anchor's fraction of the way across is unchanged.
      EXPECT_DOUBLE_EQ((anchor - out.lo) / out.Span(), (anchor - view.lo) / view.Span());
    }
  }
  // An anchor outside the view zooms around the nearer edge.
  EXPECT_EQ(ZoomAround(view, 5000, 0.5, kLimit, 2), (ViewRange{200, 300}));
}

TEST(ViewRangeTest, ZoomStaysWithinTheLimitAndAboveTheSmallestSpan) {
  struct Case {
    ViewRange view;
    double anchor, factor;
    ViewRange want;
  };
  const Case cases[] = {
      {{10, 110}, 110, 2, {1, 201}},         // would start before the limit: shifted in
      {{900, 1000}, 900, 2, {801, 1001}},    // would end after it: shifted in
      {{100, 700}, 400, 2, {1, 1001}},       // wider than the limit: the limit
      {{1, 1001}, 500, 1.25, {1, 1001}},     // the full view cannot zoom out
      {{100, 104}, 102, 0.25, {101, 103}},   // no narrower than 2
      {{100, 101}, 100.5, 0.5, {100, 101}},  // already narrower: kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.view.lo << ".." << c.view.hi << " x" << c.factor);
    EXPECT_EQ(ZoomAround(c.view, c.anchor, c.factor, kLimit, 2), c.want);
  }
}

TEST(ViewRangeTest, AtLeastWidensAroundTheMiddleWithinTheLimit) {
  struct Case {
    ViewRange view;
    ViewRange want;
  };
  const Case cases[] = {
      {{100, 300}, {100, 300}},                      // wide enough: kept
      {{500, 500.00001}, {499.000005, 501.000005}},  // widened to 2 around its middle
      {{1, 1.5}, {1, 3}},                            // at the limit's start: shifted in
      {{1000.9, 1001}, {999, 1001}},                 // at its end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.view.lo << ".." << c.view.hi);
    const ViewRange out = AtLeast(c.view, 2, kLimit);
    EXPECT_DOUBLE_EQ(out.lo, c.want.lo);
    EXPECT_DOUBLE_EQ(out.hi, c.want.hi);
  }
  // A limit narrower than the span wanted: the limit.
  EXPECT_EQ(AtLeast({5, 5.5}, 2, {5, 6}), (ViewRange{5, 6}));
}

}  // namespace
}  // namespace varno
