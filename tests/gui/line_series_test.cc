// A line series keeps its own points in ascending X, compact while they
// allow it and exact to the bit in every case; labels and colours are
// stored only when given; the chart lists the active series in order.
#include "window/line_series.h"

#include <QChart>
#include <QLineSeries>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "plot/envelope.h"
#include "tests/gui/gui_testing.h"
#include "window/chart.h"

namespace varno {
namespace {

using testing::Xs;
using testing::Ys;

TEST(LineSeriesTest, AddXYKeepsAscendingXAndReturnsTheIndex) {
  TChart chart;
  auto* s = new TLineSeries(&chart);
  EXPECT_EQ(s->AddXY(1, 10), 0);
  EXPECT_EQ(s->AddXY(3, 30), 1);
  EXPECT_EQ(s->AddXY(2, 20), 1);  // placed between
  EXPECT_EQ(s->AddXY(3, 31), 3);  // after the equal X already there
  EXPECT_EQ(s->AddXY(0.5, 5), 0);
  EXPECT_EQ(Xs(s), (std::vector<double>{0.5, 1, 2, 3, 3}));
  EXPECT_EQ(Ys(s), (std::vector<double>{5, 10, 20, 30, 31}));
  EXPECT_EQ(s->Count(), 5);
}

// A column of a table of rows, read in place: its values as they are (a
// change shows), its extremes and envelope from them, no copy; the first
// point added copies them and goes on as AddXY always does.
TEST(LineSeriesTest, ReadColumnReadsInPlaceUntilAPointIsAdded) {
  TChart chart;
  auto* s = new TLineSeries(&chart);
  std::vector<float> rows;  // 3 columns: column 1 is 0.5 * hour - 2
  for (int i = 0; i < 9; ++i) rows.insert(rows.end(), {-1.0f, 0.5f * static_cast<float>(i) - 2.0f, 7.0f});
  s->ReadColumn(1, rows.data() + 1, 3, 9);
  EXPECT_TRUE(s->ReadsInPlace());
  EXPECT_EQ(s->PointBytes(), 0u);
  EXPECT_EQ(Xs(s), (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(Ys(s), (std::vector<double>{-2, -1.5, -1, -0.5, 0, 0.5, 1, 1.5, 2}));
  double x_min, x_max, y_min, y_max;
  ASSERT_TRUE(s->Extents(x_min, x_max, y_min, y_max));
  EXPECT_EQ(std::tie(x_min, x_max, y_min, y_max), std::make_tuple(1.0, 9.0, -2.0, 2.0));
  const Extremes e = s->ExtremesBetween(2, 5);
  EXPECT_EQ(std::tie(e.min, e.max), std::make_tuple(std::size_t{2}, std::size_t{5}));
  rows[3 * 4 + 1] = 0.1f;  // the table changes where the series reads it
  EXPECT_EQ(s->Y(4), static_cast<double>(0.1f));

  EXPECT_EQ(s->AddXY(10, 0.3), 9);  // not a float: the copy turns into doubles
  EXPECT_FALSE(s->ReadsInPlace());
  EXPECT_FALSE(s->CompactY());
  EXPECT_TRUE(s->CompactX());
  rows[1] = 99.0f;  // no longer read
  EXPECT_EQ(Ys(s), (std::vector<double>{-2, -1.5, -1, -0.5, static_cast<double>(0.1f), 0.5, 1,
                                        1.5, 2, 0.3}));
  s->ReadColumn(1, rows.data() + 2, 3, 2);
  EXPECT_EQ(Ys(s), (std::vector<double>{7, 7}));
  EXPECT_TRUE(s->CompactY());
  EXPECT_EQ(s->PointBytes(), 0u);
  s->Clear();
  EXPECT_EQ(s->Count(), 0);
  EXPECT_FALSE(s->ReadsInPlace());
}

TEST(LineSeriesTest, StoresLabelsAndColoursOnlyWhenGiven) {
  TChart chart;
  auto* s = new TLineSeries(&chart);
  s->AddXY(1, 1, QString(), clTeeColor);
  s->AddXY(2, 2, QStringLiteral("two"), clTeeColor);
  s->AddXY(3, 3, QString(), clRed);
  s->AddXY(1.5, 1.5, QStringLiteral("between"), clLime);
  const QString labels[] = {"", "between", "two", ""};
  const TColor colors[] = {clTeeColor, clLime, clTeeColor, clRed};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(s->Label(i), labels[i]) << i;
    EXPECT_EQ(s->ValueColor(i), colors[i]) << i;
  }
  s->Clear();
  s->AddXY(7, 7);
  EXPECT_EQ(s->Label(0), QString());
  EXPECT_EQ(s->ValueColor(0), clTeeColor);
}

TEST(LineSeriesTest, ClearRemovesEveryPointAndReserveAddsNone) {
  TChart chart;
  auto* s = new TLineSeries(&chart);
  s->Reserve(1000);
  EXPECT_EQ(s->Count(), 0);
  // Compact: room for 1000 floats and nothing else, enough for the hours.
  EXPECT_EQ(s->PointBytes(), 1000 * sizeof(float));
  for (int i = 1; i <= 1000; ++i) s->AddXY(i, -i);
  EXPECT_EQ(s->Count(), 1000);
  EXPECT_EQ(s->PointBytes(), 1000 * sizeof(float));
  s->AddXY(0.5, 0.1);  // both columns turn into doubles
  EXPECT_FALSE(s->CompactX());
  EXPECT_FALSE(s->CompactY());
  s->Clear();
  EXPECT_EQ(s->Count(), 0);
  EXPECT_TRUE(s->XValues().empty());
  EXPECT_TRUE(s->YValues().empty());
  EXPECT_EQ(s->PointBytes(), 0u);  // the memory is given back
  double a, b, c, d;
  EXPECT_FALSE(s->Extents(a, b, c, d));
  s->AddXY(1, 2);
  s->AddXY(2, 3);
  EXPECT_TRUE(s->CompactX());  // compact again after Clear
  EXPECT_TRUE(s->CompactY());
}

TEST(LineSeriesTest, ExtentsFollowThePoints) {
  TChart chart;
  auto* s = new TLineSeries(&chart);
  for (int i = 1; i <= 500; ++i) s->AddXY(i, i == 321 ? 9.5 : (i == 77 ? -0.5 : 0.25));
  double x_min, x_max, y_min, y_max;
  ASSERT_TRUE(s->Extents(x_min, x_max, y_min, y_max));
  EXPECT_EQ(x_min, 1);
  EXPECT_EQ(x_max, 500);
  EXPECT_EQ(y_min, -0.5);
  EXPECT_EQ(y_max, 9.5);
  s->AddXY(501, 12);  // the summary behind the extents is rebuilt
  ASSERT_TRUE(s->Extents(x_min, x_max, y_min, y_max));
  EXPECT_EQ(x_max, 501);
  EXPECT_EQ(y_max, 12);
}

// ---- The compact copy and the general path: every point exact to the bit.

std::uint64_t Bits(double v) { return std::bit_cast<std::uint64_t>(v); }
double FromBits(std::uint64_t bits) { return std::bit_cast<double>(bits); }

struct Point {
  Point(double x_value, double y_value, const QString& point_label = QString(),
        TColor point_color = clTeeColor)
      : x(x_value), y(y_value), label(point_label), color(point_color) {}
  double x, y;
  QString label;
  TColor color;
};

// What a series must hold after the points were added: the plain model of
// ascending X, points of equal X in the order added.
struct Reference {
  std::vector<Point> points;
  int Add(const Point& p) {
    const bool plain = p.label.isEmpty() && p.color == clTeeColor &&
                       std::all_of(points.begin(), points.end(), [](const Point& q) {
                         return q.label.isEmpty() && q.color == clTeeColor;
                       });
    auto at = points.end();
    if (!(plain && (points.empty() || p.x >= points.back().x))) {
      at = std::upper_bound(points.begin(), points.end(), p.x,
                            [](double x, const Point& q) { return x < q.x; });
    }
    const auto index = at - points.begin();
    points.insert(at, p);
    return static_cast<int>(index);
  }
  std::vector<double> Column(double Point::*field) const {
    std::vector<double> v;
    for (const Point& p : points) v.push_back(p.*field);
    return v;
  }
};

// Indices of the smallest and the largest Y of first..last by a plain scan,
// the earliest of equal values.
Extremes ScanY(const std::vector<double>& y, std::size_t first, std::size_t last) {
  Extremes e{first, first};
  for (std::size_t i = first; i <= last; ++i) {
    if (y[i] < y[e.min]) e.min = i;
    if (y[i] > y[e.max]) e.max = i;
  }
  return e;
}

// Everything the series tells about its points against the reference.
void ExpectSameAsReference(TLineSeries* s, const Reference& ref) {
  ASSERT_EQ(s->Count(), static_cast<int>(ref.points.size()));
  const ValueColumn xs = s->XValues();
  const ValueColumn ys = s->YValues();
  for (std::size_t i = 0; i < ref.points.size(); ++i) {
    const Point& p = ref.points[i];
    ASSERT_EQ(Bits(s->X(i)), Bits(p.x)) << "X of point " << i;
    ASSERT_EQ(Bits(s->Y(i)), Bits(p.y)) << "Y of point " << i;
    ASSERT_EQ(Bits(xs[i]), Bits(p.x)) << "X view of point " << i;
    ASSERT_EQ(Bits(ys[i]), Bits(p.y)) << "Y view of point " << i;
    const int index = static_cast<int>(i);
    ASSERT_EQ(s->Label(index), p.label) << "label of point " << i;
    ASSERT_EQ(s->ValueColor(index), p.color) << "colour of point " << i;
  }
  if (ref.points.empty()) return;

  const std::vector<double> x = ref.Column(&Point::x);
  const std::vector<double> y = ref.Column(&Point::y);
  const std::size_t last = y.size() - 1;
  double x_min, x_max, y_min, y_max;
  ASSERT_TRUE(s->Extents(x_min, x_max, y_min, y_max));
  const Extremes all = ScanY(y, 0, last);
  EXPECT_EQ(Bits(x_min), Bits(x.front()));
  EXPECT_EQ(Bits(x_max), Bits(x.back()));
  EXPECT_EQ(Bits(y_min), Bits(y[all.min]));
  EXPECT_EQ(Bits(y_max), Bits(y[all.max]));
  for (const auto& [first, end] : {std::pair<std::size_t, std::size_t>{0, last},
                                   {last / 3, last / 2},
                                   {last / 2, last},
                                   {last, last}}) {
    const Extremes want = ScanY(y, first, end);
    const Extremes got = s->ExtremesBetween(first, end);
    EXPECT_EQ(got.min, want.min) << first << ".." << end;
    EXPECT_EQ(got.max, want.max) << first << ".." << end;
  }

  // The drawn envelope: the points the same envelope picks from the
  // reference's doubles, each exact.
  MinMaxSummary summary;
  summary.Build(y);
  const double lo = x.front();
  const double hi = x.back();
  for (const auto& [a, b, columns] :
       {std::tuple<double, double, int>{lo, hi, 37}, {lo, hi, 400}, {lo, lo + (hi - lo) / 7, 9}}) {
    s->ShowRange(a, b, columns);
    const std::vector<std::size_t> want = EnvelopeIndices(x, y, summary, a, b, columns);
    const QList<QPointF> shown = s->Shown()->points();
    ASSERT_EQ(shown.size(), static_cast<qsizetype>(want.size())) << a << ".." << b;
    for (std::size_t k = 0; k < want.size(); ++k) {
      const QPointF& point = shown[static_cast<qsizetype>(k)];
      EXPECT_EQ(Bits(point.x()), Bits(x[want[k]])) << "drawn point " << k;
      EXPECT_EQ(Bits(point.y()), Bits(y[want[k]])) << "drawn point " << k;
    }
  }
}

TEST(LineSeriesTest, CompactWhilePossibleAndExactInEveryCase) {
  const double inf = std::numeric_limits<double>::infinity();
  const double quiet_nan_float = static_cast<double>(std::numeric_limits<float>::quiet_NaN());
  // Doubles that no float gives back: beyond the float range, below its
  // smallest subnormal, more digits, a signalling NaN, a NaN payload in the
  // low bits.
  const double no_floats[] = {0.1,
                              1e300,
                              -1e-320,
                              1.0 + 0x1p-40,
                              FromBits(0x7FF0000000000001),
                              FromBits(0xFFF8000000000001)};
  // Floats at their edges, widened: these stay floats.
  const double floats[] = {-0.0,
                           inf,
                           -inf,
                           quiet_nan_float,
                           static_cast<double>(std::numeric_limits<float>::max()),
                           static_cast<double>(std::numeric_limits<float>::denorm_min()),
                           static_cast<double>(0.1f)};
  // Hours first..first + count - 1 with float Y values, then `then`.
  struct Case {
    const char* name;
    double first;
    int count;
    std::vector<Point> then;
    bool compact_x, compact_y;  // at the end
  };
  auto y_of = [&](int i) { return static_cast<double>(static_cast<float>(std::sin(i) * 3)); };
  std::vector<Case> cases = {
      {"hours and floats", 1, 700, {}, true, true},
      {"hours from a fraction", 0.25, 300, {}, true, true},
      {"hours from below zero", -150, 300, {}, true, true},
      {"hours beyond 2^53, equal in pairs", 0x1p53, 300, {}, true, true},
      {"a gap in the hours", 1, 300, {{302, 1}, {303, 2}}, false, true},
      {"an hour again", 1, 300, {{300, 1}, {301, 2}}, false, true},
      {"an hour before the last", 1, 300, {{150.5, 7}, {301, 2}}, false, true},
      {"before every point", 1, 300, {{-5, 7}}, false, true},
      {"a labelled point", 1, 300, {{301, 4, "label"}, {302, 5}, {100.5, 1, "early"}}, false, true},
      {"a coloured point at the next hour", 1, 300, {{301, 4, {}, clRed}, {302, 5}}, true, true},
      {"a labelled point at the next hour", 1, 300, {{301, 4, "next"}, {302, 5}}, true, true},
      {"first X -0.0", -0.0, 0, {{-0.0, 1}, {1, 2}, {2, 3}}, false, true},
      {"first X infinite", 0, 0, {{inf, 1}, {inf, 2}}, false, true},
      {"first X NaN", 0, 0, {{FromBits(0x7FF8000000000123), 1}, {1, 2}}, false, true},
  };
  for (const double y : floats) {
    cases.push_back({"a float edge", 1, 300, {{301, y}, {302, 1}}, true, true});
  }
  for (const double y : no_floats) {
    cases.push_back(
        {"a Y that is no float", 1, 300, {{301, y}, {302, 1}, {303, 0.5}}, true, false});
    cases.push_back({"both at once", 1, 300, {{0.5, y}, {303, 1}}, false, false});
    cases.push_back({"the first Y no float", 1, 0, {{1, y}, {2, 1}}, true, false});
  }

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TChart chart;
    auto* s = new TLineSeries(&chart);
    Reference ref;
    bool was_x = true, was_y = true;
    auto add = [&](const Point& p) {
      const int want = ref.Add(p);
      ASSERT_EQ(s->AddXY(p.x, p.y, p.label, p.color), want) << "point " << p.x << ", " << p.y;
      // Once doubles, a column stays doubles.
      if (!was_x) {
        ASSERT_FALSE(s->CompactX());
      }
      if (!was_y) {
        ASSERT_FALSE(s->CompactY());
      }
      if (s->CompactX() != was_x || s->CompactY() != was_y) {
        SCOPED_TRACE("after the switch");
        ExpectSameAsReference(s, ref);
      }
      was_x = s->CompactX();
      was_y = s->CompactY();
    };
    s->Reserve(static_cast<std::size_t>(c.count));
    for (int i = 0; i < c.count; ++i) {
      add({c.first + i, y_of(i)});
      if (::testing::Test::HasFatalFailure()) return;
    }
    for (const Point& p : c.then) {
      add(p);
      if (::testing::Test::HasFatalFailure()) return;
    }
    EXPECT_EQ(s->CompactX(), c.compact_x);
    EXPECT_EQ(s->CompactY(), c.compact_y);
    ExpectSameAsReference(s, ref);
  }
}

TEST(LineSeriesTest, OnlyActiveSeriesAreInTheChartInSeriesOrder) {
  TChart chart;
  auto* a = new TLineSeries(&chart);
  auto* b = new TLineSeries(&chart);
  auto* c = new TLineSeries(&chart);
  a->SetTitle("a");
  b->SetTitle("b");
  c->SetTitle("c");
  auto names = [&] {
    QStringList list;
    for (QAbstractSeries* s : chart.chart()->series()) list << s->name();
    return list.join(',');
  };
  EXPECT_EQ(names(), "a,b,c");
  b->SetActive(false);
  EXPECT_EQ(names(), "a,c");
  a->SetActive(false);
  b->SetActive(true);  // back in its place, not at the end
  EXPECT_EQ(names(), "b,c");
  a->SetActive(true);
  EXPECT_EQ(names(), "a,b,c");
  EXPECT_EQ(chart.SeriesCount(), 3);
  EXPECT_EQ(chart.Series(1), b);
}

TEST(LineSeriesTest, SeriesColourIsThePenColour) {
  TChart chart;
  auto* s = new TLineSeries(&chart);
  s->SetSeriesColor(16711808);  // red 128, green 0, blue 255
  EXPECT_EQ(s->Shown()->pen().color(), QColor(128, 0, 255));
  s->SetActive(false);
  s->SetActive(true);  // the colour survives leaving and rejoining the chart
  EXPECT_EQ(s->Shown()->pen().color(), QColor(128, 0, 255));
}

// Another thread may add points only while the series is off screen; on screen the chart is told, which only the window's thread may
// do. A debug build stops at once when that is broken.
TEST(LineSeriesDeathTest, PointsFromAnotherThreadOnScreenStopADebugBuild) {
#ifdef QT_NO_DEBUG
  GTEST_SKIP() << "the check is in debug builds only";
#else
  // A fresh process for the child: the toolkit runs threads of its own.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TChart chart;
  auto* s = new TLineSeries(&chart);
  s->AddXY(1, 1);  // off screen: from this thread, as from any
  std::thread([s] { s->AddXY(2, 2); }).join();
  s->SetOnScreen(true);
  s->AddXY(3, 3);  // on screen, from the window's thread: fine
  EXPECT_EQ(s->Count(), 3);
  EXPECT_DEATH(std::thread([s] { s->AddXY(4, 4); }).join(),
               "points added off the window's thread while the chart is on screen");
#endif
}

}  // namespace
}  // namespace varno
