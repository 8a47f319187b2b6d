// The chart on screen: automatic ranges with the free pixels above the
// largest value, labels in the locale's "#,##0.###", the drawn envelope
// following size and zoom, and the mouse zoom in both directions.
#include "window/chart.h"

#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsRectItem>
#include <QLineSeries>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

#include <gtest/gtest.h>

#include "tests/gui/gui_testing.h"
#include "window/axis_labels.h"
#include "window/form1.h"

namespace varno {
namespace {

using testing::ScopedLocale;
using testing::ShownForm;

// Exercises the chart of a form built by ShownForm from an hour count and a value function of
// (hour, column), with hours starting at 1 as the first test's bottom range shows. Each test reads
// back what TChart exposes (axis minima, maxima and label values, the points of a series' shown
// QLineSeries, the zoom rectangle, the read-out) and checks them against Qt's own mapping through
// mapToPosition and mapToValue. Mouse input goes through QTest on the chart's viewport, and
// processEvents follows each resize or drag so the new layout and points exist before they are
// read. Wave, a smooth positive wave divided by the column number, is the value function of the
// zoom tests.
double Wave(int hour, int column) { return (1 + std::sin(hour / 300.0)) / column; }

TEST(ChartTest, AxesSpanTheDataWithFourPixelsFreeAboveTheLargestValue) {
  // Only column 1 at hour 700 reaches 2.5 and every other value is 0.25, so 0.25 is the lowest
  // value and 2.5 the single peak that fixes the headroom.
  const auto form = ShownForm(2000, [](int i, int c) { return c == 1 && i == 700 ? 2.5 : 0.25; });
  const TChart& z = *form->z;
  EXPECT_EQ(form->z->BottomAxis().Minimum(), 1);
  EXPECT_EQ(form->z->BottomAxis().Maximum(), 2000);
  EXPECT_EQ(form->z->LeftAxis().Minimum(), 0.25);
  // Where Qt puts the largest value: 4 px below the top of the plot.
  QChart* chart = z.chart();
  // Mapping through the shown series uses that series' attached axes, so this is the pixel where
  // the peak is drawn.
  const QPointF top = chart->mapToPosition(QPointF(700, 2.5), form->Series1->Shown());
  EXPECT_NEAR(top.y() - chart->plotArea().top(), 4.0, 0.01);
  // The smallest value sits on the plot's bottom edge: no free pixels below, unlike above.
  const QPointF bottom = chart->mapToPosition(QPointF(1, 0.25), form->Series1->Shown());
  EXPECT_NEAR(bottom.y(), chart->plotArea().bottom(), 0.01);
}

TEST(ChartTest, EmptyAndSinglePointSeriesStillGiveAxes) {
  // Zero hours give no data and one hour a single x; an axis spanning only the data would then
  // have zero width, which the strict comparisons reject.
  for (const int hours : {0, 1}) {
    const auto form = ShownForm(hours, [](int, int) { return 0.0; });
    const TChart& z = *form->z;
    EXPECT_LT(z.BottomAxis().Minimum(), z.BottomAxis().Maximum()) << hours;
    EXPECT_LT(z.LeftAxis().Minimum(), z.LeftAxis().Maximum()) << hours;
    if (hours == 1) {
      EXPECT_LE(z.BottomAxis().Minimum(), 1.0);
      EXPECT_GE(z.BottomAxis().Maximum(), 1.0);
      // A single hour is drawn as exactly one point.
      EXPECT_EQ(form->Series1->Shown()->count(), 1);
    }
  }
}

// The labels shown are the formatted label values, unshortened, at steps
// of at least `min_step`; returns them joined.
QString CheckLabels(const TChartAxis& axis, double min_step, const QLocale& locale) {
  // Each shown category label must pair with one entry of LabelValues, in the same order.
  const QStringList shown = axis.Shown()->categoriesLabels();
  const auto& values = axis.LabelValues();
  EXPECT_EQ(static_cast<std::size_t>(shown.size()), values.size());
  EXPECT_GE(values.size(), 2u);
  for (std::size_t k = 0; k < values.size() && k < static_cast<std::size_t>(shown.size()); ++k) {
    EXPECT_EQ(shown[static_cast<qsizetype>(k)], FormatAxisValue(values[k], locale));
    EXPECT_GE(values[k], axis.Minimum());
    EXPECT_LE(values[k], axis.Maximum());
    if (k > 0) {
      // The factor 1 - 1e-9 tolerates a step of exactly min_step coming out a hair smaller as the
      // difference of two doubles.
      EXPECT_GE(values[k] - values[k - 1], min_step * (1 - 1e-9));
    }
  }
  EXPECT_FALSE(axis.LabelsTruncated());
  return shown.join(' ');
}

TEST(ChartTest, LabelsFollowTheLocaleAndTheMinimumStep) {
  struct Case {
    QLocale locale;
    const char* thousands;  // a label with a group separator
    const char* fraction;   // a label with a decimal separator
  };
  const Case cases[] = {
      {QLocale(QLocale::English, QLocale::UnitedStates), "10,000", "0.5"},
      {QLocale(QLocale::German, QLocale::Germany), "10.000", "0,5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale.name().toStdString());
    const ScopedLocale scoped(c.locale);
    // 17520 hours ramp from 0 to just under 1.5 / col every 5000 hours, so the bottom axis passes
    // 10000 and the left axis spans about 0 to 1.5, where the test expects a grouped label and a
    // 0.5 label.
    const auto form =
        ShownForm(17520, [](int i, int col) { return 1.5 * (i % 5000) / 5000 / col; });
    // The time axis may step by as little as 0.001 hour; the value axis by no less than 0.1.
    const QString bottom = CheckLabels(form->z->BottomAxis(), 0.001, c.locale);
    const QString left = CheckLabels(form->z->LeftAxis(), 0.1, c.locale);
    EXPECT_TRUE(bottom.split(' ').contains(c.thousands)) << bottom.toStdString();
    EXPECT_TRUE(left.split(' ').contains(c.fraction)) << left.toStdString();
  }
}

TEST(ChartTest, LeftLabelsNeverCloserThanOneTenth) {
  // 0 .. 0.05 over a tall plot: room for many labels, yet only 0 is one.
  const auto form = ShownForm(100, [](int i, int) { return 0.05 * (i - 1) / 99; });
  // A taller plot gives room for many labels, so only the minimum step can be what limits them.
  form->resize(811, 900);
  QCoreApplication::processEvents();
  // The next label at a step of 0.1 would lie above the axis maximum, so 0 stays the only one.
  EXPECT_EQ(form->z->LeftAxis().LabelValues(), std::vector<double>{0});
  EXPECT_EQ(form->z->LeftAxis().Shown()->categoriesLabels(), QStringList{"0"});
}

int PlotColumns(const TChart& z) {
  // The plot width is in device-independent pixels; times devicePixelRatioF and rounded up it
  // gives physical columns, e.g. 700.4 px at ratio 1.5 gives 1051.
  return static_cast<int>(std::ceil(z.chart()->plotArea().width() * z.devicePixelRatioF()));
}

TEST(ChartTest, DrawsAnEnvelopeThatKeepsPeaksAndFollowsTheWidth) {
  std::mt19937 random(1);
  std::uniform_real_distribution<double> noise(0, 1);
  std::vector<double> values(300000);
  for (double& v : values) v = noise(random);
  // Index 123456 is hour 123457; 7.5 stands far above the noise, which stays below 1.
  values[123456] = 7.5;
  const auto form =
      ShownForm(300000, [&](int i, int) { return values[static_cast<std::size_t>(i - 1)]; });
  QLineSeries* shown = form->Series1->Shown();
  const int columns = PlotColumns(*form->z);
  // The drawn series may hold at most two points per physical column plus two.
  EXPECT_LE(shown->count(), 2 * columns + 2);
  // Random noise makes nearly every column contribute two points, so more than one and a half per
  // column are expected.
  EXPECT_GT(shown->count(), 3 * columns / 2);  // noise: nearly two per column
  const QList<QPointF> points = shown->points();
  // The single peak must survive the reduction with its exact hour and value.
  EXPECT_TRUE(std::any_of(points.begin(), points.end(),
                          [](const QPointF& p) { return p.x() == 123457 && p.y() == 7.5; }));

  form->resize(1600, 427);
  QCoreApplication::processEvents();
  const int wider = PlotColumns(*form->z);
  ASSERT_GT(wider, columns);
  // More points than the old width allowed proves the series was rebuilt for the wider plot rather
  // than kept.
  EXPECT_GT(shown->count(), 2 * columns + 2);
  EXPECT_LE(shown->count(), 2 * wider + 2);
}

// Drags with the left button from `from` to `to`, given in chart pixels.
void Drag(TChart* z, QPointF from, QPointF to) {
  // Mouse events go to the viewport widget, from which the chart view receives them.
  QWidget* viewport = z->viewport();
  QTest::mousePress(viewport, Qt::LeftButton, {}, from.toPoint());
  // A move halfway makes the drag pass through intermediate positions instead of jumping from
  // press to release.
  QTest::mouseMove(viewport, ((from + to) / 2).toPoint());
  QTest::mouseMove(viewport, to.toPoint());
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, to.toPoint());
  QCoreApplication::processEvents();
}

// Both axis ranges captured at once so a state before and after an action can be compared field by
// field.
struct Ranges {
  double x_lo, x_hi, y_lo, y_hi;
};
Ranges RangesOf(TChart& z) {
  return {z.BottomAxis().Minimum(), z.BottomAxis().Maximum(), z.LeftAxis().Minimum(),
          z.LeftAxis().Maximum()};
}

TEST(ChartTest, DragToTheRightZoomsIntoTheRectangle) {
  struct Case {
    double dx, dy;
    bool zooms;
  };
  // Width and height must both exceed 16 px to zoom; a drag upward (negative dy) still zooms,
  // while 16 px or a flat drag leaves the ranges alone.
  const Case cases[] = {
      {120, 80, true}, {120, -80, true}, {17, 17, true},
      {16, 80, false}, {120, 16, false}, {120, 0, false},
  };
  const auto form = ShownForm(5000, Wave);
  TChart* z = form->z;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.dx << ", " << c.dy);
    // Each case starts from the automatic ranges, so an earlier zoom cannot shift the next one.
    z->UndoZoom();
    const Ranges before = RangesOf(*z);
    const QRectF plot = z->chart()->plotArea();
    // Starting 60 px left of centre keeps a 120 px drag inside the plot.
    const QPointF from = plot.center() - QPointF(60, 0);
    const QPointF to = from + QPointF(c.dx, c.dy);
    // Qt's own mapping of the corners before the zoom.
    const QPointF a = z->chart()->mapToValue(from, form->Series1->Shown());
    const QPointF b = z->chart()->mapToValue(to, form->Series1->Shown());
    Drag(z, from, to);
    EXPECT_EQ(z->Zoomed(), c.zooms);
    const Ranges after = RangesOf(*z);
    if (c.zooms) {
      // Tolerance is one pixel's worth of data, e.g. 5000 hours over 500 px gives 10 hours.
      const double x_tolerance = (before.x_hi - before.x_lo) / plot.width();
      const double y_tolerance = (before.y_hi - before.y_lo) / plot.height();
      EXPECT_NEAR(after.x_lo, std::min(a.x(), b.x()), x_tolerance);
      EXPECT_NEAR(after.x_hi, std::max(a.x(), b.x()), x_tolerance);
      EXPECT_NEAR(after.y_lo, std::min(a.y(), b.y()), y_tolerance);
      EXPECT_NEAR(after.y_hi, std::max(a.y(), b.y()), y_tolerance);
    } else {
      // Exact equality: a drag below the threshold must not touch the ranges at all.
      EXPECT_EQ(after.x_lo, before.x_lo);
      EXPECT_EQ(after.x_hi, before.x_hi);
      EXPECT_EQ(after.y_lo, before.y_lo);
      EXPECT_EQ(after.y_hi, before.y_hi);
    }
  }
}

TEST(ChartTest, ARectangleZoomsTheTimeAxisNoNarrowerThanTheWheel) {
  const auto form = ShownForm(17520, Wave);
  TChart* z = form->z;
  // Four small rectangles in a row would leave a hundredth of an hour.
  for (int k = 0; k < 4; ++k) {
    const QRectF plot = z->chart()->plotArea();
    Drag(z, plot.center(), plot.center() + QPointF(20, 20));
  }
  ASSERT_TRUE(z->Zoomed());
  const double lo = z->BottomAxis().Minimum();
  const double hi = z->BottomAxis().Maximum();
  // Four 20 px rectangles each narrow the time axis further, yet it stops at a width of two hours.
  EXPECT_NEAR(hi - lo, 2.0, 1e-9);
  EXPECT_FALSE(z->BottomAxis().LabelValues().empty());
  // The read-out names an hour on screen, its line off the plot's edges.
  const QRectF plot = z->chart()->plotArea();
  QTest::mouseMove(z->viewport(), plot.center().toPoint());
  QCoreApplication::processEvents();
  ASSERT_TRUE(z->ReadoutVisible());
  // The first read-out line is "Hour " followed by a number in the current locale, parsed below
  // with the default QLocale.
  const QString header = z->ReadoutText().section(u'\n', 0, 0);
  ASSERT_TRUE(header.startsWith(QStringLiteral("Hour "))) << header.toStdString();
  const double hour = QLocale().toDouble(header.mid(5));
  EXPECT_GE(hour, lo);
  EXPECT_LE(hour, hi);
  // The cursor line must lie more than a pixel inside both plot edges.
  EXPECT_GT(z->ReadoutCursorX(), plot.left() + 1);
  EXPECT_LT(z->ReadoutCursorX(), plot.right() - 1);
}

TEST(ChartTest, WithoutALabelTheValueAxisStillStandsAtThePlotsEdge) {
  // "12 weeks" level at 0.655, the others far below; zoomed to m 0.62 to
  // 0.69, where labels at steps of 0.1 give none, the axis gives up its
  // labels' room to the plot.
  const auto form = ShownForm(5000, [](int, int c) { return c == 6 ? 0.655 : 0.3; });
  TChart* z = form->z;
  QChart* chart = z->chart();
  QLineSeries* shown = form->Series6->Shown();
  const double full_left = chart->plotArea().left();
  // The top-left corner is hour 1000 at 0.69 and the bottom-right hour 3000 at 0.62, so the zoom
  // covers 0.62 to 0.69.
  z->ZoomRect(QRectF(chart->mapToPosition(QPointF(1000, 0.69), shown),
                     chart->mapToPosition(QPointF(3000, 0.62), shown)));
  QCoreApplication::processEvents();
  ASSERT_TRUE(z->LeftAxis().LabelValues().empty());
  const QRectF plot = chart->plotArea();
  // The plot must have grown leftward by more than 3 px once the labels' room was given up.
  ASSERT_LT(plot.left(), full_left - 3);
  const QImage image = z->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // The axis line: the one black pixel of a row across the plot.
  const int row = static_cast<int>(plot.top() + plot.height() / 4);
  int axis = -1;
  for (int x = 0; x < image.width() && axis < 0; ++x) {
    if (image.pixel(x, row) == qRgb(0, 0, 0)) axis = x;
  }
  EXPECT_NEAR(axis, plot.left(), 1.0);
  // The level line starts at the axis, not in the margin left of it.
  const int level =
      static_cast<int>(std::lround(chart->mapToPosition(QPointF(2000, 0.655), shown).y()));
  int first_red = -1;
  for (int x = 0; x < image.width() && first_red < 0; ++x) {
    // Scans the level's row for pure red, the colour the test expects for this series.
    if (image.pixel(x, level) == qRgb(255, 0, 0)) first_red = x;
  }
  EXPECT_GE(first_red, axis);
  EXPECT_LE(first_red, axis + 2);
}

TEST(ChartTest, DragToTheLeftUndoesTheZoom) {
  struct Case {
    double dx, dy;
    bool undoes;
  };
  // The same 16 px threshold as for zooming, now for drags to the left.
  const Case cases[] = {
      {-120, 80, true}, {-120, -80, true}, {-17, -17, true}, {-16, 80, false}, {-120, 16, false},
  };
  const auto form = ShownForm(5000, Wave);
  TChart* z = form->z;
  z->UndoZoom();
  const Ranges automatic = RangesOf(*z);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.dx << ", " << c.dy);
    const QRectF plot = z->chart()->plotArea();
    // Re-zooms before each case, so every drag starts from the same zoomed state.
    z->ZoomRect(QRectF(plot.center(), QSizeF(100, 60)));
    ASSERT_TRUE(z->Zoomed());
    const Ranges zoomed = RangesOf(*z);
    // Starting 60 px right of centre keeps a 120 px leftward drag inside the plot.
    const QPointF from = plot.center() + QPointF(60, 0);
    Drag(z, from, from + QPointF(c.dx, c.dy));
    EXPECT_EQ(z->Zoomed(), !c.undoes);
    const Ranges after = RangesOf(*z);
    // Undo must restore exactly the automatic ranges; a drag too small must keep the zoomed ones.
    const Ranges& expected = c.undoes ? automatic : zoomed;
    EXPECT_EQ(after.x_lo, expected.x_lo);
    EXPECT_EQ(after.x_hi, expected.x_hi);
    EXPECT_EQ(after.y_lo, expected.y_lo);
    EXPECT_EQ(after.y_hi, expected.y_hi);
  }
}

TEST(ChartTest, TheDraggedRectangleIsRedDottedTwoPixelsWide) {
  const auto form = ShownForm(5000, [](int, int) { return 0.0; });
  TChart* z = form->z;
  const QRectF plot = z->chart()->plotArea();
  const QPoint from = (plot.topLeft() + QPointF(100, 40)).toPoint();
  const QPoint to = from + QPoint(200, 150);
  QTest::mousePress(z->viewport(), Qt::LeftButton, {}, from);
  // No release yet, so the rectangle is still being dragged and must be visible.
  QTest::mouseMove(z->viewport(), to);
  const QGraphicsRectItem* rect = z->ZoomRectangle();
  ASSERT_TRUE(rect->isVisible());
  EXPECT_EQ(rect->rect(), QRectF(from, to));
  EXPECT_EQ(rect->pen().color(), QColor(255, 0, 0));
  EXPECT_EQ(rect->pen().style(), Qt::DotLine);
  EXPECT_EQ(rect->pen().widthF(), 2.0);
  // It is on screen: its top edge is red in a rendering, dotted (not solid).
  const QImage image = z->grab().toImage().convertToFormat(QImage::Format_RGB32);
  int red = 0;
  // Skipping 4 px at each end leaves the 192 columns between the corners.
  for (int x = from.x() + 4; x < to.x() - 4; ++x)
    red += image.pixel(x, from.y()) == qRgb(255, 0, 0);
  EXPECT_GT(red, 40);
  // At least 20 of the 192 columns must lack red, which a solid line would fail.
  EXPECT_LT(red, 200 - 8 - 20);
  QTest::mouseRelease(z->viewport(), Qt::LeftButton, {}, to);
  // Releasing hides the rectangle and, at 200 by 150 px, applies the zoom.
  EXPECT_FALSE(rect->isVisible());
  EXPECT_TRUE(z->Zoomed());
}

TEST(ChartTest, ZoomDrawsTheFullDetailOfTheRangeAndUndoRestoresTheEnvelope) {
  const auto value = [](int hour) {
    // The 64-bit product avoids overflow, since 1000000 times 7919 exceeds the 32-bit range;
    // neighbouring hours get very different values.
    return static_cast<double>(std::int64_t{hour} * 7919 % 1000) / 1000.0;
  };
  const auto form = ShownForm(1000000, [&](int i, int) { return value(i); });
  TChart* z = form->z;
  QLineSeries* shown = form->Series1->Shown();
  const int full = shown->count();
  const QRectF plot = z->chart()->plotArea();
  // Narrow enough that fewer points than columns are in range.
  const double hours_per_pixel = 1e6 / plot.width();
  // The rectangle spans 300 hours, e.g. 0.42 px on a 1400 px plot, far fewer hours than columns.
  z->ZoomRect(QRectF(plot.left() + 100, plot.top(), 300 / hours_per_pixel, plot.height()));
  const double lo = z->BottomAxis().Minimum();
  const double hi = z->BottomAxis().Maximum();
  // Counts whole hours in range, e.g. 70000.4 to 70300.2 gives 70001 to 70300, 300 hours.
  const int in_range = static_cast<int>(std::floor(hi) - std::ceil(lo) + 1);
  EXPECT_EQ(shown->count(), in_range + 2);  // and one neighbour on each side
  // Every drawn point is the raw value of its hour, not a reduced one.
  for (const QPointF& p : shown->points()) EXPECT_EQ(p.y(), value(static_cast<int>(p.x())));
  z->UndoZoom();
  // Undoing the zoom gives back the same envelope count as before it.
  EXPECT_EQ(shown->count(), full);
}

}  // namespace
}  // namespace varno
