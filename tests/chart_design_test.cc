// The chart's greys: a hidden entry's title must stay readable on the white
// legend (WCAG AA, 4.5:1), its swatch keeps the lighter grey.
#include "plot/chart_design.h"

#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

namespace varno {
namespace {

// WCAG's relative luminance of an sRGB colour.
double Luminance(Rgb c) {
  const auto linear = [](std::uint8_t v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
}

double ContrastOnWhite(Rgb c) { return 1.05 / (Luminance(c) + 0.05); }

TEST(ChartDesignTest, AHiddenEntrysTitleIsReadableAndItsSwatchLight) {
  EXPECT_GE(ContrastOnWhite(kHiddenTextGrey), 4.5);
  // The swatch's grey is the design's own, too light for text.
  EXPECT_LT(ContrastOnWhite(kHiddenGrey), 4.5);
  EXPECT_EQ(kHiddenGrey.red, 176);
  EXPECT_EQ(kHiddenGrey.green, 176);
  EXPECT_EQ(kHiddenGrey.blue, 176);
}

}  // namespace
}  // namespace varno
