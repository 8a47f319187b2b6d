// Axis labels sit at steps of 1, 2 or 5 times a power of ten that leave them
// room.
#include "plot/axis_label_values.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

namespace varno {
namespace {

// Every label 30 px wide.
double Wide(double) { return 30; }

TEST(AxisLabelValuesTest, StepsAreNiceAndLeaveRoom) {
  struct Case {
    double lo, hi, length, min_step;
    double step;  // expected
  };
  const Case cases[] = {
      {0, 100, 1000, 0, 10},       // 100 px a label would do: 10 fits 52.5
      {1, 17520, 670, 0, 2000},    // 1373 would fit: the next nice step
      {0, 2.1, 300, 0.1, 0.5},     // room decides
      {0, 0.05, 360, 0.1, 0.1},    // the minimum step decides: one label
      {0, 0.004, 1000, 0, 0.001},  // never finer than three decimals
  };
  for (const Case& c : cases) {
    const std::vector<double> values = AxisLabelValues(c.lo, c.hi, c.length, c.min_step, Wide);
    // Every multiple of the step within the range, once.
    EXPECT_EQ(values.size(), static_cast<std::size_t>(std::floor(c.hi / c.step + 1e-9) -
                                                      std::ceil(c.lo / c.step - 1e-9) + 1))
        << c.lo << ".." << c.hi;
    for (const double v : values) {
      EXPECT_GE(v, c.lo);
      EXPECT_LE(v, c.hi);
      const double multiple = v / c.step;
      EXPECT_NEAR(multiple, std::round(multiple), 1e-6) << v << " not a multiple of " << c.step;
    }
    for (std::size_t k = 1; k < values.size(); ++k) {
      EXPECT_NEAR(values[k] - values[k - 1], c.step, c.step * 1e-9);
      // The gap on screen holds a label and its spacing.
      EXPECT_GE((values[k] - values[k - 1]) / (c.hi - c.lo) * c.length, 30 * 1.75);
    }
  }
}

TEST(AxisLabelValuesTest, TheFinestFittingStepIsChosen) {
  // 0..1 over 700 px with 20 px labels: 0.05 gives 35 px, which holds
  // 20 + 15; 0.02 gives 14 px, which does not.
  const auto values = AxisLabelValues(0, 1, 700, 0, [](double) { return 20.0; });
  ASSERT_EQ(values.size(), 21u);
  EXPECT_DOUBLE_EQ(values[1], 0.05);
  // With a minimum step of 0.1 the step is 0.1 however much room there is.
  const auto coarse = AxisLabelValues(0, 1, 7000, 0.1, [](double) { return 20.0; });
  ASSERT_EQ(coarse.size(), 11u);
  EXPECT_DOUBLE_EQ(coarse[3], 0.30000000000000004);
}

// The step is a power of ten worked out exactly, never by log10 and pow,
// whose last bits differ between C libraries: every front end gets the same
// doubles, and they are those of the decimal literals.
TEST(AxisLabelValuesTest, StepsAreTheDoublesOfTheirDecimals) {
  struct Case {
    double min_step;  // decides the step: the axis has room for anything
    double step;
  };
  const Case cases[] = {
      {0.0004, 0.001}, {0.001, 0.001}, {0.0010000001, 0.002},
      {0.003, 0.005},  {0.01, 0.01},   {0.011, 0.02},
      {0.02, 0.02},    {0.021, 0.05},  {0.06, 0.1},
      {0.1, 0.1},      {0.3, 0.5},     {0.7, 1},
      {1, 1},          {123, 200},     {1e6, 1e6},
      {1.5e7, 2e7},    {3e8, 5e8},     {6e8, 1e9},
      {2e22, 2e22},    {3e22, 5e22},
  };
  for (const Case& c : cases) {
    const auto values = AxisLabelValues(0, 3 * c.step, 1e6, c.min_step, [](double) { return 1.0; });
    ASSERT_EQ(values.size(), 4u) << c.min_step;
    EXPECT_EQ(values[1], c.step) << c.min_step;
  }
  // Climbing the row 1, 2, 5, 10, ... until the labels fit: 0..1 over
  // 1000 px starts at 0.01 (a label every 8 px at most), and each step
  // needs 1.75 label widths.
  struct Climb {
    double width;
    double step;
  };
  const Climb climbs[] = {{5, 0.01},  {10, 0.02}, {20, 0.05}, {50, 0.1},
                          {100, 0.2}, {200, 0.5}, {400, 1}};
  for (const Climb& c : climbs) {
    const auto values = AxisLabelValues(0, 1, 1000, 0, [&c](double) { return c.width; });
    ASSERT_GE(values.size(), 2u) << c.width;
    EXPECT_EQ(values[1], c.step) << c.width;
  }
}

TEST(AxisLabelValuesTest, DegenerateAxes) {
  EXPECT_TRUE(AxisLabelValues(1, 0, 100, 0, Wide).empty());
  EXPECT_TRUE(AxisLabelValues(0, 1, 0, 0, Wide).empty());
  EXPECT_EQ(AxisLabelValues(3, 3, 100, 0, Wide), std::vector<double>{3});
  // Labels wider than the axis: at most one.
  EXPECT_LE(AxisLabelValues(0, 1, 20, 0, Wide).size(), 1u);
}

}  // namespace
}  // namespace varno
