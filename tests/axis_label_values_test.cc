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

TEST(AxisLabelValuesTest, DegenerateAxes) {
  EXPECT_TRUE(AxisLabelValues(1, 0, 100, 0, Wide).empty());
  EXPECT_TRUE(AxisLabelValues(0, 1, 0, 0, Wide).empty());
  EXPECT_EQ(AxisLabelValues(3, 3, 100, 0, Wide), std::vector<double>{3});
  // Labels wider than the axis: at most one.
  EXPECT_LE(AxisLabelValues(0, 1, 20, 0, Wide).size(), 1u);
}

}  // namespace
}  // namespace varno
