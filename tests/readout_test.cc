// What the read-out names: the nearest hour while a pixel column holds at
// most one, the whole column once it holds more; and how many decimals a
// value gets.
#include "plot/readout.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace varno {
namespace {

std::vector<double> Hours(int count) {
  std::vector<double> xs;
  for (int i = 1; i <= count; ++i) xs.push_back(i);
  return xs;
}

std::string Named(const ValueColumn& xs, double x_lo, double x_hi, double columns, double x) {
  PointSpan span;
  if (!ReadoutPoints(xs, x_lo, x_hi, columns, x, span)) return "none";
  return std::to_string(span.first) + ".." + std::to_string(span.last);
}

TEST(ReadoutTest, NamesTheNearestHourOrTheWholeColumn) {
  const std::vector<double> xs = Hours(1000);  // x = 1 .. 1000 at index 0 .. 999
  // The same hours as a series may hold them: consecutive, or floats.
  const std::vector<float> xs_float(xs.begin(), xs.end());
  const ValueColumn columns[] = {xs, ValueColumn::Consecutive(1, 1000), xs_float};
  struct Case {
    double x_lo, x_hi, columns, x;
    const char* want;
  };
  const Case cases[] = {
      // Columns narrower than an hour: the nearest hour, ties to the earlier.
      {1, 1001, 4000, 10.2, "9..9"},
      {1, 1001, 4000, 10.6, "10..10"},
      {1, 1001, 4000, 10.5, "9..9"},
      {1, 1001, 4000, -40, "0..0"},       // left of the data: the first hour
      {1, 1001, 4000, 5000, "999..999"},  // right of it: the last
      // Columns of ten hours: [1, 11) holds hours 1..10, [11, 21) 11..20.
      {1, 1001, 100, 1, "0..9"},
      {1, 1001, 100, 10.99, "0..9"},
      {1, 1001, 100, 11, "10..19"},
      {1, 1001, 100, 995, "990..999"},
      {1, 1001, 100, 1003, "990..999"},  // beyond the axis: its last column
      {1, 1001, 100, -7, "0..9"},        // before it: its first
      // A column that holds exactly one hour names it.
      {0.5, 1000.5, 1000, 7.9, "7..7"},
      // The full view, 1 to 1000 over 100 columns: the last column ends at
      // hour 1000 and holds it, as the first holds hour 1.
      {1, 1000, 100, 999.9, "990..999"},
      {1, 1000, 100, 1000, "990..999"},
      {1, 1000, 100, 1, "0..9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "x " << c.x_lo << ".." << c.x_hi << " over " << c.columns << " at " << c.x);
    for (const ValueColumn& column : columns) {
      EXPECT_EQ(Named(column, c.x_lo, c.x_hi, c.columns, c.x), c.want);
    }
  }
  EXPECT_EQ(Named({}, 1, 2, 1, 1), "none");
  EXPECT_EQ(Named(xs, 1, 1, 1, 1), "none");
  EXPECT_EQ(Named(xs, 1, 2, 0, 1), "none");
  EXPECT_EQ(Named(xs, 1, 2, 1, static_cast<double>(NAN)), "none");
}

TEST(ReadoutTest, TheLastColumnOfTheFullViewHoldsTheLastHour) {
  // The bundled example's 17,520 hours across plots of every width from a
  // narrow window to a wide one: the rightmost column ends at hour 17,520.
  const ValueColumn xs = ValueColumn::Consecutive(1, 17520);
  for (int columns = 100; columns <= 2000; ++columns) {
    const double width = 17519.0 / columns;
    PointSpan span;
    ASSERT_TRUE(ReadoutPoints(xs, 1, 17520, columns, 17520 - width / 2, span)) << columns;
    EXPECT_EQ(span.last, 17519u) << columns;
    ASSERT_TRUE(ReadoutPoints(xs, 1, 17520, columns, 1 + width / 2, span)) << columns;
    EXPECT_EQ(span.first, 0u) << columns;
  }
}

TEST(ReadoutTest, PointsBetweenTwoValues) {
  const std::vector<double> xs{1, 2, 2, 3, 7};
  PointSpan span;
  ASSERT_TRUE(PointsBetween(ValueColumn::Consecutive(1, 1000), 9.5, 20, span));
  EXPECT_EQ(span.first, 9u);
  EXPECT_EQ(span.last, 19u);
  ASSERT_TRUE(PointsBetween(xs, 2, 3, span));
  EXPECT_EQ(span.first, 1u);
  EXPECT_EQ(span.last, 3u);
  ASSERT_TRUE(PointsBetween(xs, 0, 100, span));
  EXPECT_EQ(span.first, 0u);
  EXPECT_EQ(span.last, 4u);
  EXPECT_FALSE(PointsBetween(xs, 4, 6, span));
  EXPECT_FALSE(PointsBetween(xs, 8, 9, span));
}

TEST(ReadoutTest, ThreeDecimalsOrThreeSignificantDigits) {
  struct Case {
    double value;
    int decimals;
  };
  const Case cases[] = {
      {0, 3},      {1.23456, 3},   {-2.5, 3},     {0.01, 3},       {0.0099996, 3},
      {0.0099, 5}, {0.00412, 5},   {-0.00412, 5}, {0.00099996, 5}, {0.000999, 6},
      {1.5e-6, 8}, {9.9996e-7, 8}, {9.99e-7, -1}, {1e-30, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadoutDecimals(c.value), c.decimals) << c.value;
  }
}

}  // namespace
}  // namespace varno
