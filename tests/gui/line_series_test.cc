// A line series keeps its own points in ascending X; labels and colours are
// stored only when given; the chart lists the active series in order.
#include "app/line_series.h"

#include <QChart>
#include <QLineSeries>

#include <gtest/gtest.h>

#include "app/chart.h"

namespace varno {
namespace {

TEST(LineSeriesTest, AddXYKeepsAscendingXAndReturnsTheIndex) {
  TChart chart;
  auto* s = new TLineSeries(&chart);
  EXPECT_EQ(s->AddXY(1, 10), 0);
  EXPECT_EQ(s->AddXY(3, 30), 1);
  EXPECT_EQ(s->AddXY(2, 20), 1);  // placed between
  EXPECT_EQ(s->AddXY(3, 31), 3);  // after the equal X already there
  EXPECT_EQ(s->AddXY(0.5, 5), 0);
  EXPECT_EQ(s->XValues(), (std::vector<double>{0.5, 1, 2, 3, 3}));
  EXPECT_EQ(s->YValues(), (std::vector<double>{5, 10, 20, 30, 31}));
  EXPECT_EQ(s->Count(), 5);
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
  for (int i = 1; i <= 1000; ++i) s->AddXY(i, -i);
  EXPECT_EQ(s->Count(), 1000);
  s->Clear();
  EXPECT_EQ(s->Count(), 0);
  EXPECT_TRUE(s->XValues().empty());
  EXPECT_TRUE(s->YValues().empty());
  double a, b, c, d;
  EXPECT_FALSE(s->Extents(a, b, c, d));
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

}  // namespace
}  // namespace varno
