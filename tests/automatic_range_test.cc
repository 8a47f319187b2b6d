// The ranges that follow the data: the data's extents over the shown series,
// a single value widened to a range, and MaximumOffset pixels kept free
// above the largest value.
#include "plot/automatic_range.h"

#include <gtest/gtest.h>

namespace varno {
namespace {

TEST(AutomaticRangeTest, WidensASingleValueAndKeepsTheOffsetFree) {
  struct Case {
    ViewRange extent;
    double length, offset;
    ViewRange want;
  };
  const Case cases[] = {
      {{0, 2}, 404, 0, {0, 2}},         // no offset: the extent itself
      {{0, 2}, 404, -4, {0, 2}},        //
      {{0, 2}, 404, 4, {0, 2.02}},      // (2 * 404 - 4 * 0) / 400
      {{1, 3}, 204, 4, {1, 3.04}},      // (3 * 204 - 4 * 1) / 200
      {{-2, -1}, 104, 4, {-2, -0.96}},  // (-1 * 104 + 4 * 2) / 100
      {{0, 2}, 4, 4, {0, 2}},           // an axis no longer than the offset
      {{0, 2}, 3, 4, {0, 2}},           //
      {{5, 5}, 100, 0, {4, 6}},         // one value: one more on each side
      {{5, 5}, 104, 4, {4, 6.08}},      // widened first, then the offset
      {{0, 0}, 0, 0, {-1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.extent.lo << ".." << c.extent.hi << " over " << c.length
                                      << " px, offset " << c.offset);
    const ViewRange range = AutomaticRange(c.extent, {c.length, c.offset});
    EXPECT_EQ(range.lo, c.want.lo);
    EXPECT_DOUBLE_EQ(range.hi, c.want.hi);
  }
}

TEST(AutomaticRangeTest, TheLargestValueSitsTheOffsetBelowTheTop) {
  for (const double length : {5.0, 50.0, 427.0, 3000.0}) {
    for (const double offset : {1.0, 4.0}) {
      SCOPED_TRACE(::testing::Message() << length << " px, offset " << offset);
      const ViewRange range = AutomaticRange({0.25, 5.75}, {length, offset});
      const double pixels_above = (range.hi - 5.75) / range.Span() * length;
      EXPECT_NEAR(pixels_above, offset, 1e-9);
    }
  }
}

TEST(AutomaticRangeTest, ExtentsOverTheSeriesOrZeroToOneWithoutPoints) {
  DataExtents extents;
  ViewRange x, y;
  const AxisRoom width{800, 0};
  const AxisRoom height{400, 4};
  ASSERT_TRUE(extents.Empty());
  AutomaticRanges(extents, width, height, x, y);
  EXPECT_EQ(x, (ViewRange{0, 1}));
  EXPECT_EQ(y.lo, 0);
  EXPECT_DOUBLE_EQ(y.hi, 400.0 / 396);  // the offset applies to 0..1 as well

  extents.Add({1, 100}, {0.5, 2});
  extents.Add({1, 1000}, {-0.25, 1});  // a longer series with a lower value
  extents.Add({50, 60}, {0, 3});       // a short one with the highest
  EXPECT_FALSE(extents.Empty());
  EXPECT_EQ(extents.X(), (ViewRange{1, 1000}));
  EXPECT_EQ(extents.Y(), (ViewRange{-0.25, 3}));
  AutomaticRanges(extents, width, height, x, y);
  EXPECT_EQ(x, (ViewRange{1, 1000}));
  EXPECT_EQ(y.lo, -0.25);
  EXPECT_DOUBLE_EQ(y.hi, (3 * 400 + 4 * 0.25) / 396);

  // A single point: both axes widened around it.
  DataExtents one;
  one.Add({7, 7}, {0.5, 0.5});
  AutomaticRanges(one, width, {400, 0}, x, y);
  EXPECT_EQ(x, (ViewRange{6, 8}));
  EXPECT_EQ(y, (ViewRange{-0.5, 1.5}));
}

}  // namespace
}  // namespace varno
