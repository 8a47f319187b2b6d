// Axis labels for ranges at the limits of single precision: the whole float
// range, ranges of one float (huge, normal and subnormal), and zooms into a
// narrow part of a huge value, where label positions counted in doubles
// would stop advancing. Each range must give a few distinct, rising labels
// inside it, worded uniquely, and end.
#include <QCategoryAxis>
#include <QLocale>
#include <QString>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "plot/axis_label_values.h"
#include "window/axis_labels.h"
#include "window/chart_axis.h"

namespace varno {
namespace {

// A label's width as the chart measures it, near enough: 7 px a character.
double TextWidth(double v) {
  return 7.0 * static_cast<double>(FormatAxisValue(v, QLocale::c()).size());
}

// The float next above f, as the chart holds it.
double NextFloatUp(float f) { return static_cast<double>(std::nextafter(f, FLT_MAX)); }
double NextFloatDown(float f) { return static_cast<double>(std::nextafter(f, -FLT_MAX)); }

constexpr double kFloatMax = static_cast<double>(FLT_MAX);
constexpr double kFloatMin = static_cast<double>(FLT_MIN);
constexpr double kSmallestSubnormal = static_cast<double>(FLT_TRUE_MIN);
constexpr double kHuge = static_cast<double>(-2.4e30f);

struct Range {
  const char* name;
  double lo, hi;
};

// Mould indices of enormous magnitude come from humidities far below zero:
// 200 hours at -1e30 give about -2.4e30.
const Range kRanges[] = {
    {"the whole float range", -kFloatMax, kFloatMax},
    {"the positive float range", 0, kFloatMax},
    {"one float at the top", NextFloatDown(FLT_MAX), kFloatMax},
    {"one float at the bottom", -kFloatMax, NextFloatUp(-FLT_MAX)},
    {"one float at -2.4e30", kHuge, NextFloatUp(-2.4e30f)},
    {"a zoom to 1e16 at -2.4e30", kHuge, kHuge + 1e16},
    {"a zoom to 1e15 at -2.4e30", kHuge, kHuge + 1e15},
    {"a zoom to three doubles at -2.4e30", kHuge, std::nextafter(std::nextafter(kHuge, 0.0), 0.0)},
    {"a zoom to 1e22 at 3e38", 3e38, 3e38 + 1e22},
    {"one float at 1", 1.0, NextFloatUp(1.0f)},
    {"the smallest subnormal", 0, kSmallestSubnormal},
    {"subnormals across zero", -kSmallestSubnormal, kSmallestSubnormal},
    {"one subnormal to the next", kSmallestSubnormal, 2.0 * kSmallestSubnormal},
    {"the smallest normal float", kFloatMin, NextFloatUp(FLT_MIN)},
};

void ExpectSoundLabels(const std::vector<double>& values, const Range& r, double length) {
  SCOPED_TRACE(r.name);
  ASSERT_LE(values.size(), static_cast<std::size_t>(length / 8) + 1);
  std::set<QString> texts;
  for (std::size_t k = 0; k < values.size(); ++k) {
    EXPECT_GE(values[k], r.lo);
    EXPECT_LE(values[k], r.hi);
    if (k > 0) {
      EXPECT_LT(values[k - 1], values[k]);
    }
    EXPECT_TRUE(texts.insert(FormatAxisValue(values[k], QLocale::c())).second)
        << "two labels read " << FormatAxisValue(values[k], QLocale::c()).toStdString();
  }
}

TEST(AxisLabelLimitsTest, RangesAtTheFloatLimitsGiveFewDistinctLabels) {
  for (const Range& r : kRanges) {
    for (const double length : {40.0, 300.0, 1200.0}) {
      ExpectSoundLabels(AxisLabelValues(r.lo, r.hi, length, 0.1, TextWidth), r, length);
    }
  }
}

TEST(AxisLabelLimitsTest, TheWholeFloatRangeIsLabelledInNiceSteps) {
  // Labels of 51 characters need steps of 10^38 and more on a long axis.
  const std::vector<double> values = AxisLabelValues(-kFloatMax, kFloatMax, 4000, 0, TextWidth);
  ASSERT_GE(values.size(), 3u);
  // Multiples of 1, 2 or 5 times a power of ten, zero among them.
  const double step = values[1] - values[0];
  const double mantissa = step / std::pow(10.0, std::floor(std::log10(step)));
  EXPECT_TRUE(std::fabs(mantissa - 1) < 1e-9 || std::fabs(mantissa - 2) < 1e-9 ||
              std::fabs(mantissa - 5) < 1e-9)
      << step;
  EXPECT_NE(std::find(values.begin(), values.end(), 0.0), values.end());
}

TEST(AxisLabelLimitsTest, HugeValuesReadInWholeUnits) {
  const QLocale english(QLocale::English, QLocale::UnitedStates);
  EXPECT_EQ(FormatAxisValue(kFloatMax, english).toStdString(),
            "340,282,346,638,528,859,811,704,183,484,516,925,440");
  EXPECT_EQ(FormatAxisValue(-kFloatMax, english).toStdString(),
            "-340,282,346,638,528,859,811,704,183,484,516,925,440");
  EXPECT_EQ(FormatAxisValue(kSmallestSubnormal, english).toStdString(), "0");
  EXPECT_EQ(FormatAxisValue(-kFloatMin, english).toStdString(), "0");
}

// The path a zoom takes: the left axis gets the zoomed range and words its
// labels for the plot's height.
TEST(AxisLabelLimitsTest, AnAxisZoomedIntoAHugeValueRelabels) {
  for (const Range& r : kRanges) {
    TChartAxis axis;
    // Never attached to a chart, which would own it.
    const std::unique_ptr<QCategoryAxis> shown(axis.Shown());
    axis.Increment = 0.1;
    axis.SetMinMax(r.lo, r.hi);
    axis.Relabel(300, /*vertical=*/true);
    axis.Relabel(800, /*vertical=*/false);
    ExpectSoundLabels(axis.LabelValues(), r, 800);
    EXPECT_EQ(axis.LabelTexts().size(), axis.LabelValues().size());
  }
}

}  // namespace
}  // namespace varno
