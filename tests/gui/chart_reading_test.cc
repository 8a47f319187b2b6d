// Reading the chart with mouse and keys, on the offscreen platform with
// synthetic events: the read-out's words and place, panning and wheel zoom
// within the data, stepping back, the legend as the switch of the series,
// the context menu, and the pictures copied and saved.
#include <QApplication>
#include <QChart>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

#include "tests/gui/gui_testing.h"
#include "tests/testing/test_support.h"
#include "window/axis_labels.h"
#include "window/chart.h"
#include "window/chart_export.h"
#include "window/form1.h"

namespace varno {
namespace {

using testing::ScopedLocale;
using testing::ShownForm;

struct Ranges {
  double x_lo, x_hi, y_lo, y_hi;
  bool operator==(const Ranges&) const = default;
};
Ranges RangesOf(const TChart& z) {
  return {z.BottomAxis().Minimum(), z.BottomAxis().Maximum(), z.LeftAxis().Minimum(),
          z.LeftAxis().Maximum()};
}
std::ostream& operator<<(std::ostream& out, const Ranges& r) {
  return out << "x " << r.x_lo << ".." << r.x_hi << ", y " << r.y_lo << ".." << r.y_hi;
}

// Where hour `x` is drawn, in the chart's (and the viewport's) pixels.
QPoint PixelOf(const TForm1& form, double x) {
  QChart* chart = form.z->chart();
  const QPointF p = chart->mapToPosition(QPointF(x, 0), form.Series1->Shown());
  return QPoint(static_cast<int>(std::lround(p.x())),
                static_cast<int>(std::lround(chart->plotArea().center().y())));
}

// Moves the pointer to `at`, from the viewport's corner so that the move is
// never to where the pointer already is.
void Hover(TChart* z, QPoint at) {
  QTest::mouseMove(z->viewport(), QPoint(0, 0));
  QTest::mouseMove(z->viewport(), at);
  QCoreApplication::processEvents();
}

void Wheel(TChart* z, QPoint at, int delta, Qt::KeyboardModifiers modifiers = {}) {
  QWheelEvent event(at, z->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                    modifiers, Qt::NoScrollPhase, false);
  QApplication::sendEvent(z->viewport(), &event);
}

void Key(TChart* z, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
  QTest::keyClick(z, key, modifiers);
  QCoreApplication::processEvents();
}

// A right-button drag by `by` pixels from `from`; `cancel` presses Escape
// before the button is let go.
void RightDrag(TChart* z, QPoint from, QPoint by, bool cancel = false) {
  QWidget* viewport = z->viewport();
  QTest::mousePress(viewport, Qt::RightButton, {}, from);
  QTest::mouseMove(viewport, from + by / 2);
  QTest::mouseMove(viewport, from + by);
  if (cancel) Key(z, Qt::Key_Escape);
  QTest::mouseRelease(viewport, Qt::RightButton, {}, from + by);
  QCoreApplication::processEvents();
}

QStringList ActionTexts(const QMenu* menu) {
  QStringList texts;
  for (const QAction* action : menu->actions()) {
    texts << (action->isSeparator() ? QStringLiteral("--") : action->text());
  }
  return texts;
}

// Distinct values per class at hour 123: 3 decimals, 3 significant digits
// below 0.01, and zero.
double Sample(int hour, int column) {
  if (hour != 123) return 0.5 + 0.1 * column;
  const double at_123[] = {0.123, 0.00412, 1.5, 0, 2.2496, 0.0099996};
  return at_123[column - 1];
}

TEST(ChartReadingTest, ReadoutNamesTheNearestHourAndItsSixValues) {
  struct Case {
    QLocale locale;
    const char* text;
  };
  const Case cases[] = {
      {QLocale(QLocale::English, QLocale::UnitedStates),
       "Hour 123\n1 day\t0.123\n1 week\t0.00412\n2 weeks\t1.500\n4 weeks\t0.000\n"
       "8 weeks\t2.250\n12 weeks\t0.010"},
      {QLocale(QLocale::German, QLocale::Germany),
       "Hour 123\n1 day\t0,123\n1 week\t0,00412\n2 weeks\t1,500\n4 weeks\t0,000\n"
       "8 weeks\t2,250\n12 weeks\t0,010"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale.name().toStdString());
    const ScopedLocale scoped(c.locale);
    const auto form = ShownForm(300, Sample);  // fewer hours than pixel columns
    TChart* z = form->z;
    EXPECT_FALSE(z->ReadoutVisible());
    // A fifth of the way to the next hour still names hour 123.
    const QPoint at = PixelOf(*form, 123.2);
    Hover(z, at);
    ASSERT_TRUE(z->ReadoutVisible());
    EXPECT_EQ(z->ReadoutText().toStdString(), c.text);
    // The cursor line stands on the hour itself, not under the pointer.
    EXPECT_NEAR(z->ReadoutCursorX(), z->chart()->mapToPosition({123, 0}).x(), 0.5);
    EXPECT_TRUE(z->chart()->plotArea().contains(z->ReadoutLabelRect()));
  }
}

TEST(ChartReadingTest, ReadoutHourUsesTheAxisFormatWhenZoomedIn) {
  const ScopedLocale scoped(QLocale(QLocale::German, QLocale::Germany));
  const auto form = ShownForm(30000, [](int i, int c) { return i * 1e-4 / c; });
  TChart* z = form->z;
  z->ZoomTime(0.001, 12345);  // 30 hours around 12,345
  ASSERT_LT(z->BottomAxis().Maximum() - z->BottomAxis().Minimum(), 31);
  Hover(z, PixelOf(*form, 12345));
  EXPECT_TRUE(z->ReadoutText().startsWith(QStringLiteral("Hour 12.345\n1 day\t1,235\n")))
      << z->ReadoutText().toStdString();
}

// The hours "a – b" of a read-out header in English ("Hours 1,234 – 1,300").
bool ParseHours(const QString& header, long& a, long& b) {
  QString text = header;
  text.remove(u',');
  const QStringList words = text.split(u' ');
  if (words.size() != 4 || words[0] != QStringLiteral("Hours")) return false;
  a = words[1].toLong();
  b = words[3].toLong();
  return a > 0 && b > a;
}

TEST(ChartReadingTest, ReadoutOverManyHoursGivesEachClassItsMinAndMaxOverThePixel) {
  const ScopedLocale scoped(QLocale(QLocale::English, QLocale::UnitedStates));
  const int hours = 1000000;
  const auto value = [](int i, int c) {
    if (c == 6) return 0.25;
    return static_cast<double>(std::int64_t{i} * 7919 * c % 100003) / 100003.0;
  };
  const auto form = ShownForm(hours, value);
  TChart* z = form->z;
  const QRectF plot = z->chart()->plotArea();
  const int y = static_cast<int>(plot.center().y());
  for (const QPoint at : {QPoint(static_cast<int>(std::ceil(plot.left())), y),
                          QPoint(static_cast<int>(plot.left() + 0.37 * plot.width()), y),
                          QPoint(static_cast<int>(std::floor(plot.right())) - 1, y)}) {
    SCOPED_TRACE(at.x());
    Hover(z, at);
    const QStringList lines = z->ReadoutText().split(u'\n');
    ASSERT_EQ(lines.size(), 7) << z->ReadoutText().toStdString();
    long a = 0, b = 0;
    ASSERT_TRUE(ParseHours(lines[0], a, b)) << lines[0].toStdString();
    // About one pixel's worth of hours, around the hour under the pointer.
    const double per_pixel = (z->BottomAxis().Maximum() - z->BottomAxis().Minimum()) /
                             std::ceil(plot.width() * z->devicePixelRatioF());
    EXPECT_NEAR(static_cast<double>(b - a + 1), per_pixel, 1.0);
    const double under = z->chart()->mapToValue(at, form->Series1->Shown()).x();
    EXPECT_GE(under, static_cast<double>(a) - 1);
    EXPECT_LE(under, static_cast<double>(b) + 1);
    const char* titles[] = {"1 day", "1 week", "2 weeks", "4 weeks", "8 weeks", "12 weeks"};
    for (int c = 1; c <= 6; ++c) {
      double lo = 2, hi = -1;
      for (long i = a; i <= b; ++i) {
        lo = std::min(lo, value(static_cast<int>(i), c));
        hi = std::max(hi, value(static_cast<int>(i), c));
      }
      const QLocale locale;
      const QString low = FormatReadoutValue(lo, locale);
      const QString high = FormatReadoutValue(hi, locale);
      EXPECT_EQ(lines[c], QString::fromUtf8(titles[c - 1]) + u'\t' +
                              (low == high ? low : low + QStringLiteral(" \u2013 ") + high));
    }
    // A class that is the same over the whole pixel shows its one value.
    EXPECT_EQ(lines[6], QStringLiteral("12 weeks\t0.250"));
  }
}

TEST(ChartReadingTest, AtFullViewTheLastColumnNamesTheLastHour) {
  const ScopedLocale scoped(QLocale(QLocale::English, QLocale::UnitedStates));
  const auto form = ShownForm(17520, [](int i, int c) { return i / 17520.0 / c; });
  TChart* z = form->z;
  ASSERT_FALSE(z->Zoomed());
  const QRectF plot = z->chart()->plotArea();
  const int y = static_cast<int>(plot.center().y());
  const int last = static_cast<int>(std::ceil(plot.right())) - 1;  // the rightmost pixel in it
  Hover(z, QPoint(last, y));
  ASSERT_TRUE(z->ReadoutVisible());
  const QString header = z->ReadoutText().section(u'\n', 0, 0);
  EXPECT_TRUE(header.endsWith(QStringLiteral(" 17,520"))) << header.toStdString();
  EXPECT_TRUE(z->ReadoutText().contains(QStringLiteral("1 day\t0.999 \u2013 1.000")))
      << z->ReadoutText().toStdString();
  const int first = static_cast<int>(std::ceil(plot.left()));
  Hover(z, QPoint(first, y));
  EXPECT_TRUE(z->ReadoutText().startsWith(QStringLiteral("Hours 1 \u2013 ")))
      << z->ReadoutText().toStdString();
}

TEST(ChartReadingTest, ReadoutStaysInsideThePlotAndVanishesWhenThePointerLeaves) {
  const auto form = ShownForm(300, Sample);
  TChart* z = form->z;
  const QRectF plot = z->chart()->plotArea();
  const QPointF corners[] = {plot.topLeft() + QPointF(2, 2), plot.topRight() + QPointF(-2, 2),
                             plot.bottomLeft() + QPointF(2, -2),
                             plot.bottomRight() + QPointF(-2, -2)};
  for (const QPointF& corner : corners) {
    SCOPED_TRACE(::testing::Message() << corner.x() << ", " << corner.y());
    Hover(z, corner.toPoint());
    ASSERT_TRUE(z->ReadoutVisible());
    const QRectF label = z->ReadoutLabelRect();
    EXPECT_TRUE(plot.contains(label));
    // Beside the cursor line, never over it.
    EXPECT_TRUE(label.left() > z->ReadoutCursorX() || label.right() < z->ReadoutCursorX());
  }
  // Over the legend (outside the plot): gone; back over the plot: there.
  Hover(z, QPoint(static_cast<int>(plot.right()) + 30, static_cast<int>(plot.center().y())));
  EXPECT_FALSE(z->ReadoutVisible());
  Hover(z, plot.center().toPoint());
  EXPECT_TRUE(z->ReadoutVisible());
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(z->viewport(), &leave);
  EXPECT_FALSE(z->ReadoutVisible());
  EXPECT_EQ(z->ReadoutText(), QString());
}

TEST(ChartReadingTest, WheelZoomsTheTimeAxisAroundThePointerAndShiftWheelPans) {
  const auto form = ShownForm(10000, [](int i, int c) { return std::sin(i / 500.0) / c; });
  TChart* z = form->z;
  const Ranges full = RangesOf(*z);
  const QPoint at = PixelOf(*form, 2500);
  Wheel(z, at, 120);  // one notch away from the user: in
  const Ranges in = RangesOf(*z);
  EXPECT_NEAR(in.x_hi - in.x_lo, 0.8 * (full.x_hi - full.x_lo), 1e-6);
  // The hour under the pointer stays under it; the value axis is untouched.
  EXPECT_NEAR(z->chart()->mapToValue(at, form->Series1->Shown()).x(), 2500,
              (in.x_hi - in.x_lo) / z->chart()->plotArea().width());
  EXPECT_EQ(in.y_lo, full.y_lo);
  EXPECT_EQ(in.y_hi, full.y_hi);
  for (int k = 0; k < 3; ++k) Wheel(z, at, 120);
  // A run of notches is one zoom for Backspace.
  const Ranges four_notches = RangesOf(*z);
  Key(z, Qt::Key_Backspace);
  EXPECT_EQ(RangesOf(*z), full);
  for (int k = 0; k < 4; ++k) Wheel(z, at, 120);
  EXPECT_EQ(RangesOf(*z), four_notches);
  // Shift+wheel pans the time axis by a tenth of its span per notch, and
  // stops at the first hour.
  const Ranges before = RangesOf(*z);
  const double span = before.x_hi - before.x_lo;
  Wheel(z, at, -120, Qt::ShiftModifier);
  EXPECT_NEAR(z->BottomAxis().Minimum(), before.x_lo + 0.1 * span, 1e-6);
  EXPECT_NEAR(z->BottomAxis().Maximum() - z->BottomAxis().Minimum(), span, 1e-6);
  for (int k = 0; k < 30; ++k) Wheel(z, at, 120, Qt::ShiftModifier);
  EXPECT_EQ(z->BottomAxis().Minimum(), 1);
  EXPECT_NEAR(z->BottomAxis().Maximum(), 1 + span, 1e-6);
  // Zooming out never goes beyond the data, and ends in the full view.
  for (int k = 0; k < 20; ++k) Wheel(z, at, -120);
  EXPECT_FALSE(z->Zoomed());
  EXPECT_EQ(RangesOf(*z), full);
}

TEST(ChartReadingTest, EachWheelGestureAtANewPlaceIsAStepOfItsOwn) {
  const auto form = ShownForm(10000, [](int i, int c) { return std::sin(i / 500.0) / c; });
  TChart* z = form->z;
  const Ranges full = RangesOf(*z);
  const QPoint a = PixelOf(*form, 2500);
  Hover(z, a);
  Wheel(z, a, 120);
  QTest::mouseMove(z->viewport(), a + QPoint(1, 1));  // a tremble: the same gesture
  Wheel(z, a + QPoint(1, 1), 120);
  const Ranges at_a = RangesOf(*z);
  const QPoint b = a + QPoint(200, 0);
  Hover(z, b);
  Wheel(z, b, 120);
  Wheel(z, b, 120);
  ASSERT_NE(RangesOf(*z), at_a);
  Key(z, Qt::Key_Backspace);
  EXPECT_EQ(RangesOf(*z), at_a);
  Key(z, Qt::Key_Backspace);
  EXPECT_EQ(RangesOf(*z), full);
}

TEST(ChartReadingTest, RightDragPansWithinTheDataAndOpensNoMenu) {
  const auto form = ShownForm(10000, [](int i, int c) { return std::sin(i / 500.0) / c; });
  TChart* z = form->z;
  const Ranges full = RangesOf(*z);
  const QRectF plot = z->chart()->plotArea();
  const QPoint middle = plot.center().toPoint();
  // Without a zoom there is nothing to pan to.
  RightDrag(z, middle, QPoint(80, 30));
  EXPECT_EQ(RangesOf(*z), full);
  EXPECT_EQ(z->ContextMenu(), nullptr);

  z->ZoomRect(QRectF(plot.center() - QPointF(100, 50), QSizeF(200, 100)));
  const Ranges zoomed = RangesOf(*z);
  RightDrag(z, middle, QPoint(80, -30));
  EXPECT_EQ(z->ContextMenu(), nullptr);
  const Ranges moved = RangesOf(*z);
  // The data follows the pointer: right shows earlier hours, up larger m.
  const double x_per_pixel = (zoomed.x_hi - zoomed.x_lo) / plot.width();
  const double y_per_pixel = (zoomed.y_hi - zoomed.y_lo) / plot.height();
  EXPECT_NEAR(moved.x_lo, zoomed.x_lo - 80 * x_per_pixel, 1e-6);
  EXPECT_NEAR(moved.x_hi, zoomed.x_hi - 80 * x_per_pixel, 1e-6);
  EXPECT_NEAR(moved.y_lo, zoomed.y_lo - 30 * y_per_pixel, 1e-9);

  // Far past the data's corner: stops at its first hour and its top.
  RightDrag(z, middle, QPoint(2000, 2000));
  EXPECT_EQ(z->BottomAxis().Minimum(), full.x_lo);
  EXPECT_NEAR(z->BottomAxis().Maximum() - z->BottomAxis().Minimum(), zoomed.x_hi - zoomed.x_lo,
              1e-6);
  EXPECT_DOUBLE_EQ(z->LeftAxis().Maximum(), full.y_hi);

  // Escape during the drag puts the view back as it was.
  const Ranges at_corner = RangesOf(*z);
  RightDrag(z, middle, QPoint(-150, 0), true);
  EXPECT_EQ(RangesOf(*z), at_corner);
  EXPECT_EQ(z->ContextMenu(), nullptr);
}

TEST(ChartReadingTest, KeysZoomPanStepBackAndReset) {
  const auto form = ShownForm(10000, [](int i, int c) { return std::sin(i / 500.0) / c; });
  TChart* z = form->z;
  const Ranges full = RangesOf(*z);
  const QRectF plot = z->chart()->plotArea();
  z->ZoomRect(QRectF(plot.center() - QPointF(100, 50), QSizeF(200, 100)));
  const Ranges first = RangesOf(*z);
  const double span = first.x_hi - first.x_lo;
  struct Step {
    Qt::Key key;
    double lo_by, hi_by;  // the time axis' ends move by these spans
  };
  const Step steps[] = {
      {Qt::Key_Right, 0.1, 0.1},
      {Qt::Key_Left, -0.1, -0.1},
      {Qt::Key_Plus, 0.1, -0.1},  // to 0.8 of the span, around the middle
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.key);
    const Ranges before = RangesOf(*z);
    Key(z, step.key);
    EXPECT_NEAR(z->BottomAxis().Minimum(), before.x_lo + step.lo_by * span, 1e-6);
    EXPECT_NEAR(z->BottomAxis().Maximum(), before.x_hi + step.hi_by * span, 1e-6);
    EXPECT_EQ(z->LeftAxis().Minimum(), before.y_lo);
  }
  Key(z, Qt::Key_Minus);  // back to the first zoom's span
  EXPECT_NEAR(z->BottomAxis().Maximum() - z->BottomAxis().Minimum(), span, 1e-6);
  // Up and Down pan the zoomed value axis.
  const double y_span = first.y_hi - first.y_lo;
  Key(z, Qt::Key_Up);
  EXPECT_NEAR(z->LeftAxis().Minimum(), first.y_lo + 0.1 * y_span, 1e-9);

  // Backspace walks back through the zooms (+, -, the drag), then stays.
  Key(z, Qt::Key_Backspace);
  EXPECT_NEAR(z->BottomAxis().Maximum() - z->BottomAxis().Minimum(), 0.8 * span, 1e-6);
  Key(z, Qt::Key_Backspace);
  EXPECT_NEAR(z->BottomAxis().Minimum(), first.x_lo, 1e-6);
  EXPECT_NEAR(z->BottomAxis().Maximum(), first.x_hi, 1e-6);
  Key(z, Qt::Key_Backspace);
  EXPECT_EQ(RangesOf(*z), full);
  EXPECT_FALSE(z->Zoomed());
  Key(z, Qt::Key_Backspace);
  EXPECT_EQ(RangesOf(*z), full);

  // Home and Escape both return to the full view; Backspace undoes that.
  for (const Qt::Key key : {Qt::Key_Home, Qt::Key_Escape}) {
    SCOPED_TRACE(key);
    z->ZoomRect(QRectF(plot.center(), QSizeF(100, 60)));
    const Ranges zoomed = RangesOf(*z);
    Key(z, key);
    EXPECT_EQ(RangesOf(*z), full);
    Key(z, Qt::Key_Backspace);
    EXPECT_EQ(RangesOf(*z), zoomed);
    Key(z, Qt::Key_Home);
  }
}

TEST(ChartReadingTest, EscapeCancelsALeftDrag) {
  const auto form = ShownForm(5000, [](int i, int c) { return std::sin(i / 300.0) / c; });
  TChart* z = form->z;
  const Ranges full = RangesOf(*z);
  const QPoint from = z->chart()->plotArea().center().toPoint();
  QTest::mousePress(z->viewport(), Qt::LeftButton, {}, from);
  QTest::mouseMove(z->viewport(), from + QPoint(120, 80));
  ASSERT_TRUE(z->ZoomRectangle()->isVisible());
  Key(z, Qt::Key_Escape);
  EXPECT_FALSE(z->ZoomRectangle()->isVisible());
  QTest::mouseRelease(z->viewport(), Qt::LeftButton, {}, from + QPoint(120, 80));
  EXPECT_FALSE(z->Zoomed());
  EXPECT_EQ(RangesOf(*z), full);
}

TEST(ChartReadingTest, LegendClickHidesAndShowsASeriesAndTheAxesFollow) {
  // "1 day" alone reaches 3; the others stay below 1.
  const auto form = ShownForm(2000, [](int i, int c) { return c == 1 ? 3.0 * i / 2000 : 0.5 / c; });
  TChart* z = form->z;
  const int widgets = static_cast<int>(form->findChildren<QWidget*>().size());
  const double top = z->LeftAxis().Maximum();
  const QRectF entry = z->LegendEntryRect(form->Series1);
  ASSERT_FALSE(entry.isEmpty());
  EXPECT_GT(entry.left(), z->chart()->plotArea().right());  // in the legend on the right

  QTest::mouseClick(z->viewport(), Qt::LeftButton, {}, entry.center().toPoint());
  QCoreApplication::processEvents();
  EXPECT_FALSE(form->Series1->Visible());
  EXPECT_EQ(form->Series1->Shown()->count(), 0);
  EXPECT_LT(z->LeftAxis().Maximum(), 1.0);  // follows the five shown
  // The entry is still there, greyed; the window has no new widget.
  EXPECT_FALSE(z->LegendEntryRect(form->Series1).isEmpty());
  const QList<QLegendMarker*> markers = z->chart()->legend()->markers(form->Series1->Shown());
  ASSERT_EQ(markers.size(), 1);
  // Its title in the readable grey (4.5:1 on white), its swatch in the light one.
  EXPECT_EQ(markers[0]->labelBrush().color(), QColor(118, 118, 118));
  EXPECT_EQ(markers[0]->brush().color(), QColor(176, 176, 176));
  EXPECT_EQ(static_cast<int>(form->findChildren<QWidget*>().size()), widgets);
  // The read-out leaves the hidden series out.
  Hover(z, z->chart()->plotArea().center().toPoint());
  EXPECT_FALSE(z->ReadoutText().contains(QStringLiteral("1 day")));
  EXPECT_EQ(z->ReadoutText().count(u'\n'), 5);

  QTest::mouseClick(z->viewport(), Qt::LeftButton, {}, entry.center().toPoint());
  QCoreApplication::processEvents();
  EXPECT_TRUE(form->Series1->Visible());
  EXPECT_GT(form->Series1->Shown()->count(), 0);
  EXPECT_EQ(z->LeftAxis().Maximum(), top);
  EXPECT_EQ(markers[0]->labelBrush().color(), QColor(Qt::black));
  EXPECT_EQ(markers[0]->brush().color(), QColor(0, 0, 0));
}

TEST(ChartReadingTest, RightClickOpensTheMenuWhoseItemsAct) {
  const auto form = ShownForm(5000, [](int i, int c) { return std::sin(i / 300.0) / c; });
  TChart* z = form->z;
  const QRectF plot = z->chart()->plotArea();
  z->ZoomRect(QRectF(plot.center(), QSizeF(100, 60)));
  const QPoint at = plot.center().toPoint();
  QTest::mousePress(z->viewport(), Qt::RightButton, {}, at);
  EXPECT_EQ(z->ContextMenu(), nullptr);                // not on the press: it may become a drag
  QTest::mouseMove(z->viewport(), at + QPoint(2, 1));  // a tremble is no drag
  QTest::mouseRelease(z->viewport(), Qt::RightButton, {}, at + QPoint(2, 1));
  QMenu* menu = z->ContextMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(ActionTexts(menu),
            (QStringList{"Copy image", "Save image\u2026", "Summary\u2026", "Export data\u2026",
                         "Reset zoom", "Fit m to visible hours", "--", "1 day", "1 week", "2 weeks",
                         "4 weeks", "8 weeks", "12 weeks"}));
  const QList<QAction*> actions = menu->actions();
  for (qsizetype k = 7; k < actions.size(); ++k) {
    EXPECT_TRUE(actions[k]->isCheckable());
    EXPECT_TRUE(actions[k]->isChecked());
  }
  actions[9]->trigger();  // "2 weeks" off
  EXPECT_FALSE(form->Series3->Visible());
  actions[4]->trigger();  // "Reset zoom"
  EXPECT_FALSE(z->Zoomed());
  menu->close();
  QCoreApplication::processEvents();

  // Opened again, it shows "2 weeks" unchecked and nothing to reset.
  QTest::mouseClick(z->viewport(), Qt::RightButton, {}, at);
  menu = z->ContextMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->actions()[9]->isChecked());
  EXPECT_FALSE(menu->actions()[4]->isEnabled());
  menu->actions()[9]->trigger();
  EXPECT_TRUE(form->Series3->Visible());
  menu->close();
  QCoreApplication::processEvents();

  // The menu key opens it too, for keyboard users.
  Key(z, Qt::Key_Menu);
  ASSERT_NE(z->ContextMenu(), nullptr);
  EXPECT_EQ(z->ContextMenu()->actions().size(), 13);
  z->ContextMenu()->close();
}

class ChartPictureTest : public ::testing::Test {
 protected:
  testing::TempDir dir_;
};

TEST_F(ChartPictureTest, CopiedAndSavedImagesAreTheChartAsShown) {
  const auto form = ShownForm(5000, [](int i, int c) { return std::sin(i / 300.0) / c; });
  TChart* z = form->z;
  const QRectF plot = z->chart()->plotArea();
  z->ZoomRect(QRectF(plot.center() - QPointF(150, 60), QSizeF(250, 120)));
  form->Series4->SetVisible(false);
  QCoreApplication::processEvents();
  // What is on screen, without the read-out.
  const QImage shown = z->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(ChartImage(*z).convertToFormat(QImage::Format_RGB32), shown);
  EXPECT_EQ(testing::CountPixels(z, 0x00FF00), 0) << "the hidden series is not drawn";

  // The read-out is for the screen only: copies and files leave it out.
  Hover(z, plot.center().toPoint());
  ASSERT_TRUE(z->ReadoutVisible());
  QGuiApplication::clipboard()->clear();
  Key(z, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), shown);

  const QString png = QString::fromStdString(dir_.File("chart.png"));
  const QString svg = QString::fromStdString(dir_.File("chart.svg"));
  for (const QString& path : {png, svg}) {
    AskImageFileName() = [&](QWidget*) { return path; };
    Key(z, Qt::Key_S, Qt::ControlModifier);
  }
  AskImageFileName() = [](QWidget*) { return QString(); };
  EXPECT_EQ(QImage(png).convertToFormat(QImage::Format_RGB32), shown);
  QFile file(svg);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  // Vector lines and real text, no embedded picture.
  EXPECT_TRUE(text.contains("<polyline") || text.contains("<path")) << text.left(400).data();
  EXPECT_TRUE(text.contains(">Varno for prediction of mould growth</text>"));
  EXPECT_TRUE(text.contains(">Time, hours</text>"));
  EXPECT_FALSE(text.contains("<image"));
  EXPECT_TRUE(text.contains(QStringLiteral("viewBox=\"0 0 %1 %2\"")
                                .arg(z->viewport()->width())
                                .arg(z->viewport()->height())
                                .toUtf8()));
  EXPECT_TRUE(testing::TakeBoxes().empty());
}

// The polylines an SVG draws in `stroke` (a colour, "#rrggbb"), each as its
// points in the picture's coordinates, with their group's attributes.
struct SvgLines {
  std::vector<std::vector<QPointF>> lines;
  QStringList attributes;
};
SvgLines LinesIn(const QString& svg, const QString& stroke) {
  SvgLines out;
  static const QRegularExpression group(QStringLiteral("<g ([^>]*)>(.*?)</g>"),
                                        QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression shift(
      QStringLiteral("transform=\"matrix\\(1,0,0,1,([-0-9.e]+),([-0-9.e]+)\\)\""));
  static const QRegularExpression polyline(QStringLiteral("<polyline[^>]* points=\"([^\"]*)\""));
  for (const QRegularExpressionMatch& g : group.globalMatch(svg)) {
    const QString attributes = g.captured(1);
    if (!attributes.contains(QStringLiteral("fill=\"none\" stroke=\"%1\"").arg(stroke))) continue;
    const QRegularExpressionMatch moved = shift.match(attributes);
    EXPECT_TRUE(moved.hasMatch()) << attributes.toStdString();
    const QPointF by(moved.captured(1).toDouble(), moved.captured(2).toDouble());
    for (const QRegularExpressionMatch& line : polyline.globalMatch(g.captured(2))) {
      std::vector<QPointF> points;
      for (const QString& pair : line.captured(1).split(u' ', Qt::SkipEmptyParts)) {
        points.push_back(
            QPointF(pair.section(u',', 0, 0).toDouble(), pair.section(u',', 1, 1).toDouble()) + by);
      }
      out.lines.push_back(std::move(points));
      out.attributes << attributes;
    }
  }
  return out;
}

TEST_F(ChartPictureTest, ASavedSvgKeepsTheCurvesInThePlotDrawnAsOnScreen) {
  const auto form = ShownForm(5000, [](int i, int c) { return std::sin(i / 300.0) / c; });
  TChart* z = form->z;
  const QRectF full_plot = z->chart()->plotArea();
  // Zoomed so that every curve runs out of the plot, above and below.
  z->ZoomRect(QRectF(full_plot.center() - QPointF(150, 60), QSizeF(250, 120)));
  const QRectF plot = z->chart()->plotArea();
  const QString path = QString::fromStdString(dir_.File("zoomed.svg"));
  QString error;
  ASSERT_TRUE(SaveChartImage(*z, path, ImageSize::kAsShown, &error)) << error.toStdString();
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString svg = QString::fromUtf8(file.readAll());
  // Every class but "1 day", whose black the axes share.
  for (const char* colour : {"#8000ff", "#0080ff", "#00ff00", "#808000", "#ff0000"}) {
    SCOPED_TRACE(colour);
    const SvgLines curve = LinesIn(svg, QString::fromLatin1(colour));
    std::size_t points = 0;
    for (std::size_t k = 0; k < curve.lines.size(); ++k) {
      const QString& attributes = curve.attributes[static_cast<qsizetype>(k)];
      points += curve.lines[k].size();
      // As wide as on screen, each piece one line: no segment capped on its
      // own, which draws every joint twice over.
      EXPECT_TRUE(attributes.contains(QStringLiteral("stroke-width=\"1\"")));
      EXPECT_TRUE(attributes.contains(QStringLiteral("stroke-linecap=\"butt\"")));
      for (const QPointF& p : curve.lines[k]) {
        EXPECT_GE(p.x(), plot.left() - 1e-3);
        EXPECT_LE(p.x(), plot.right() + 1e-3);
        EXPECT_GE(p.y(), plot.top() - 1e-3);
        EXPECT_LE(p.y(), plot.bottom() + 1e-3);
      }
    }
    EXPECT_GT(points, 100u);  // the curve is there
    EXPECT_LT(curve.lines.size(), 12u);
  }
  // The window is as it was.
  EXPECT_EQ(z->chart()->plotArea(), plot);
}

TEST_F(ChartPictureTest, PdfAndTheSizesAsShownTwiceAsLargeOrA4) {
  const auto form = ShownForm(5000, [](int i, int c) { return std::sin(i / 300.0) / c; });
  TChart* z = form->z;
  const QRectF plot = z->chart()->plotArea();
  z->ZoomRect(QRectF(plot.center() - QPointF(150, 60), QSizeF(250, 120)));
  const Ranges view = RangesOf(*z);
  const QImage shown = z->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QSize pixels = z->viewport()->size();
  const auto read = [](const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  };
  struct Case {
    const char* name;
    ImageSize size;
    const char* media_box;  // PDF: the page in points
  };
  const Case pdfs[] = {
      {"fig.pdf", ImageSize::kAsShown, "/MediaBox [0 0 608.000000 320.000000]"},
      {"twice.PDF", ImageSize::kTwice, "/MediaBox [0 0 1217.000000 641.000000]"},
      {"a4.pdf", ImageSize::kA4Landscape, "/MediaBox [0 0 842.000000 595.000000]"},
  };
  for (const Case& c : pdfs) {
    SCOPED_TRACE(c.name);
    const QString path = QString::fromStdString(dir_.File(c.name));
    ASSERT_TRUE(SaveChartImage(*z, path, c.size));
    const QByteArray pdf = read(path);
    EXPECT_TRUE(pdf.startsWith("%PDF-")) << pdf.left(8).toHex().data();
    EXPECT_TRUE(pdf.contains(c.media_box));
    EXPECT_FALSE(pdf.contains("/Subtype /Image"));  // lines and text, no picture
  }
  // PNG: the screen's pixels, twice as many each way, or an A4 page at 300
  // dots per inch.
  const QString png = QString::fromStdString(dir_.File("twice.png"));
  ASSERT_TRUE(SaveChartImage(*z, png, ImageSize::kTwice));
  EXPECT_EQ(QImage(png).size(), pixels * 2 * z->devicePixelRatioF());
  ASSERT_TRUE(SaveChartImage(*z, png, ImageSize::kA4Landscape));
  EXPECT_EQ(QImage(png).size(), QSize(3509, 2481));
  // It prints at A4: 300 dots per inch in the file.
  EXPECT_EQ(QImage(png).dotsPerMeterX(), 11811);
  EXPECT_EQ(QImage(png).dotsPerMeterY(), 11811);
  // SVG: the same picture twice as large; an A4 page in millimetres.
  const QString svg = QString::fromStdString(dir_.File("fig.svg"));
  ASSERT_TRUE(SaveChartImage(*z, svg, ImageSize::kTwice));
  const QByteArray twice = read(svg);
  EXPECT_TRUE(twice.contains(
      QStringLiteral("viewBox=\"0 0 %1 %2\"").arg(pixels.width()).arg(pixels.height()).toUtf8()));
  EXPECT_TRUE(twice.contains(QStringLiteral("<svg width=\"%1mm\"")
                                 .arg(2 * pixels.width() * 25.4 / 96, 0, 'g', 6)
                                 .toUtf8()))
      << twice.left(200).data();
  ASSERT_TRUE(SaveChartImage(*z, svg, ImageSize::kA4Landscape));
  EXPECT_TRUE(read(svg).contains("viewBox=\"0 0 1123 794\""));
  // Laid out for the page and back: the window shows what it showed.
  EXPECT_EQ(RangesOf(*z), view);
  EXPECT_EQ(z->chart()->plotArea(), plot);
  EXPECT_EQ(z->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32), shown);
}

TEST_F(ChartPictureTest, AnA4PngDrawsItsCurvesAsThePdfDoes) {
  // Flat lines: class 6 (red) at 0.5, the others below it.
  const auto form = ShownForm(1000, [](int, int c) { return c == 6 ? 0.5 : 0.05 * c; });
  const QString png = QString::fromStdString(dir_.File("a4.png"));
  ASSERT_TRUE(SaveChartImage(*form->z, png, ImageSize::kA4Landscape));
  const QImage image = QImage(png).convertToFormat(QImage::Format_RGB32);
  // Down the middle column, the red line's pixels: a layout pixel at 300
  // dots per inch is 3.125 of them (0.75 pt), not one.
  int red = 0;
  for (int y = 0; y < image.height(); ++y) {
    const QColor c = image.pixelColor(image.width() / 2, y);
    if (c.red() > 200 && c.green() < 80 && c.blue() < 80) ++red;
  }
  EXPECT_GE(red, 3);
  EXPECT_LE(red, 5);
}

TEST_F(ChartPictureTest, AnUnknownEndingIsRefusedAndNothingIsWritten) {
  const auto form = ShownForm(100, [](int i, int c) { return i / 100.0 / c; });
  for (const char* name : {"fig.jpg", "fig", "fig.pdf.txt"}) {
    SCOPED_TRACE(name);
    const QString path = QString::fromStdString(dir_.File(name));
    AskImageFileName() = [&](QWidget*) { return ImageRequest(path, ImageSize::kTwice); };
    SaveChartImageAs(*form->z);
    AskImageFileName() = [](QWidget*) { return QString(); };
    const std::vector<testing::RecordedBox> boxes = testing::TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Cannot save ") + path +
                                 QStringLiteral(": the name must end in .png, .svg or .pdf."));
    EXPECT_FALSE(QFile::exists(path));
  }
}

TEST_F(ChartPictureTest, TheDialogOffersPdfAndTheThreeSizes) {
  const auto form = ShownForm(100, [](int i, int c) { return i / 100.0 / c; });
  const QString path = QString::fromStdString(dir_.File("report.pdf"));
  QStringList filters, sizes;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) {
      ADD_FAILURE() << "no file dialog";
      if (QApplication::activeModalWidget() != nullptr) QApplication::activeModalWidget()->close();
      return;
    }
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Save image"));
    filters = dialog->nameFilters();
    const QList<QComboBox*> boxes = dialog->findChildren<QComboBox*>();
    const auto size_box = std::find_if(boxes.begin(), boxes.end(), [](const QComboBox* box) {
      return box->findText(QStringLiteral("A4 landscape")) >= 0;
    });
    if (size_box == boxes.end()) {
      ADD_FAILURE() << "no choice of size";
      QMetaObject::invokeMethod(dialog, "reject");
      return;
    }
    for (int k = 0; k < (*size_box)->count(); ++k) sizes << (*size_box)->itemText(k);
    (*size_box)->setCurrentIndex((*size_box)->findText(QStringLiteral("A4 landscape")));
    dialog->selectFile(path);
    QMetaObject::invokeMethod(dialog, "accept");
  });
  const ImageRequest request = AskForImageFile(form->z);
  EXPECT_EQ(filters,
            (QStringList{"PNG image (*.png)", "SVG image (*.svg)", "PDF document (*.pdf)"}));
  EXPECT_EQ(sizes, (QStringList{"As shown", "Twice as large", "A4 landscape"}));
  EXPECT_EQ(request.path, path);
  EXPECT_EQ(request.size, ImageSize::kA4Landscape);
}

TEST_F(ChartPictureTest, AFailedSaveIsReportedInABox) {
  const auto form = ShownForm(100, [](int i, int c) { return i / 100.0 / c; });
  const QString path = QString::fromStdString(dir_.File("no such folder/chart.png"));
  AskImageFileName() = [&](QWidget*) { return path; };
  SaveChartImageAs(*form->z);
  AskImageFileName() = [](QWidget*) { return QString(); };
  const std::vector<testing::RecordedBox> boxes = testing::TakeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("Cannot save ") + path))
      << boxes[0].text.toStdString();
  EXPECT_FALSE(QFile::exists(path));
}

}  // namespace
}  // namespace varno
