// The read-out's words: the hour or the hours of the pixel column under the
// pointer, one row per shown series with its value, its "min – max" or one
// value where both print alike, "–" where it has no point; and where the
// cursor line stands.
#include "plot/readout_rows.h"

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace varno {
namespace {

std::string Printed(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

const ReadoutFormats kFormats{[](double x) { return Printed("%g", x); },
                              [](double y) { return Printed("%.2f", y); }};

// A series' points with the summary the extremes come from; counts how
// often the read-out asks for extremes.
struct Points {
  std::vector<double> xs;
  std::vector<float> ys;
  MinMaxSummary summary;
  int extremes_asked = 0;

  ReadoutSeries Series(bool shown) {
    summary.Build(ys);
    return {shown, xs, ys, [this](std::size_t first, std::size_t last) {
              ++extremes_asked;
              return summary.Query(ys, first, last + 1);
            }};
  }
};

Points Hours(int first, int last, float (*value)(int)) {
  Points p;
  for (int i = first; i <= last; ++i) {
    p.xs.push_back(i);
    p.ys.push_back(value(i));
  }
  return p;
}

// "header | series: value | ... @ cursor", or "none".
std::string Said(const std::vector<ReadoutSeries>& series, const ReadoutPlace& place) {
  ReadoutRows out;
  if (!AssembleReadout(series, place, kFormats, out)) return "none";
  // The hours handed back (for their time stamps) are the ones named.
  EXPECT_EQ(out.header, out.x_first == out.x_last ? "Hour " + kFormats.hour(out.x_first)
                                                  : "Hours " + kFormats.hour(out.x_first) +
                                                        " \u2013 " + kFormats.hour(out.x_last));
  std::string text = out.header;
  for (const ReadoutRow& row : out.rows)
    text += " | " + std::to_string(row.series) + ": " + row.value;
  return text + " @ " + Printed("%g", out.cursor_x);
}

// A plot 100 pixels wide from x = 10, one device pixel per column.
ReadoutPlace Place(double x_lo, double x_hi, double pointer_x) {
  return {10, 100, 100, x_lo, x_hi, pointer_x};
}

TEST(ReadoutRowsTest, OneHourOrTheHoursOfAColumnWithARowPerShownSeries) {
  // 0: rises by 0.001 an hour. 1: hidden. 2: ends at hour 50, always 0.5.
  // 3: varies below what prints.
  Points rising = Hours(1, 1000, [](int i) { return static_cast<float>(i) / 1000; });
  Points hidden = Hours(1, 1000, [](int) { return 9.0f; });
  Points short_flat = Hours(1, 50, [](int) { return 0.5f; });
  Points wobbly = Hours(1, 1000, [](int i) { return 0.5f + static_cast<float>(i % 3) / 1000; });
  const std::vector<ReadoutSeries> series = {rising.Series(true), hidden.Series(false),
                                             short_flat.Series(true), wobbly.Series(true)};
  struct Case {
    ReadoutPlace place;
    const char* said;
  };
  const Case cases[] = {
      // One hour per column: the nearest hour, the line on it.
      {Place(0, 100, 22.3), "Hour 12 | 0: 0.01 | 2: 0.50 | 3: 0.50 @ 22"},
      {Place(0, 100, 22.6), "Hour 13 | 0: 0.01 | 2: 0.50 | 3: 0.50 @ 23"},
      {Place(0, 100, 70), "Hour 60 | 0: 0.06 | 2: \u2013 | 3: 0.50 @ 70"},
      // Ten hours per column: min – max, one value where both print alike.
      {Place(0, 1000, 22.3),
       "Hours 120 \u2013 129 | 0: 0.12 \u2013 0.13 | 2: \u2013 | 3: 0.50 @ 22.45"},
      {Place(0, 1000, 12.5),
       "Hours 20 \u2013 29 | 0: 0.02 \u2013 0.03 | 2: 0.50 | 3: 0.50 @ 12.45"},
      // Past the data: the last hour, the line at its place.
      {Place(0, 2000, 109), "Hour 1000 | 0: 1.00 | 2: \u2013 | 3: 0.50 @ 60"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Said(series, c.place), c.said) << "pointer at " << c.place.pointer_x;
  }
}

TEST(ReadoutRowsTest, AsksForExtremesOnlyOverSeveralHours) {
  Points rising = Hours(1, 1000, [](int i) { return static_cast<float>(i) / 1000; });
  Points flat = Hours(1, 1000, [](int) { return 0.25f; });
  const std::vector<ReadoutSeries> series = {rising.Series(true), flat.Series(true)};
  Said(series, Place(0, 100, 50));
  EXPECT_EQ(rising.extremes_asked + flat.extremes_asked, 0);
  Said(series, Place(0, 1000, 50));
  EXPECT_EQ(rising.extremes_asked, 1);
  EXPECT_EQ(flat.extremes_asked, 1);
}

TEST(ReadoutRowsTest, TheHoursComeFromTheFirstShownSeriesWithPoints) {
  Points hidden = Hours(1, 100, [](int) { return 1.0f; });
  Points empty;
  Points halves;  // at 0.5, 1.5, 2.5, ...
  for (int i = 0; i < 100; ++i) {
    halves.xs.push_back(i + 0.5);
    halves.ys.push_back(static_cast<float>(i));
  }
  Points whole = Hours(1, 100, [](int i) { return static_cast<float>(i) / 4; });
  const std::vector<ReadoutSeries> series = {hidden.Series(false), empty.Series(true),
                                             halves.Series(true), whole.Series(true)};
  // The pointer at 12.2 names the half hour 12.5 of series 2; series 3
  // has no point there. Over a column the hours are series 2's: 20.5 to
  // 29.5 holds series 3's hours 21..29.
  EXPECT_EQ(Said(series, Place(0, 100, 22.2)),
            "Hour 12.5 | 1: \u2013 | 2: 12.00 | 3: \u2013 @ 22.5");
  EXPECT_EQ(
      Said(series, Place(0, 1000, 12.2)),
      "Hours 20.5 \u2013 29.5 | 1: \u2013 | 2: 20.00 \u2013 29.00 | 3: 5.25 \u2013 7.25 @ 12.5");
}

TEST(ReadoutRowsTest, KeepsTheCursorInsideThePlot) {
  Points early = Hours(1, 50, [](int) { return 0.5f; });
  const std::vector<ReadoutSeries> series = {early.Series(true)};
  // A view after the data: the last hour, its line held at the left edge.
  EXPECT_EQ(Said(series, Place(200, 300, 60)), "Hour 50 | 0: 0.50 @ 10");
  // One before it: held at the right edge.
  EXPECT_EQ(Said(series, Place(-300, -200, 60)), "Hour 1 | 0: 0.50 @ 110");
}

TEST(ReadoutRowsTest, NothingWithoutPointsOrWithoutATimeSpan) {
  Points hidden = Hours(1, 100, [](int) { return 1.0f; });
  Points empty;
  Points some = Hours(1, 100, [](int) { return 1.0f; });
  const std::vector<ReadoutSeries> none_shown = {hidden.Series(false), empty.Series(true)};
  EXPECT_EQ(Said(none_shown, Place(0, 100, 50)), "none");
  EXPECT_EQ(Said({}, Place(0, 100, 50)), "none");
  const std::vector<ReadoutSeries> shown = {some.Series(true)};
  EXPECT_EQ(Said(shown, Place(5, 5, 50)), "none");
  EXPECT_EQ(Said(shown, Place(5, 4, 50)), "none");
  // Nothing said leaves the last words as they were.
  ReadoutRows out{"Hour 7", {{0, "1.00"}}, 42};
  EXPECT_FALSE(AssembleReadout(none_shown, Place(0, 100, 50), kFormats, out));
  EXPECT_EQ(out.header, "Hour 7");
  EXPECT_EQ(out.rows.size(), 1u);
  EXPECT_EQ(out.cursor_x, 42);
}

}  // namespace
}  // namespace varno
