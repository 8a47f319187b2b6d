// The read-out's cursor under the keys: where it starts, how far a step and
// a page take it, and how the view follows it without leaving the data.
#include "plot/readout_cursor.h"

#include <gtest/gtest.h>

namespace varno {

void PrintTo(const ViewRange& r, std::ostream* out) { *out << r.lo << ".." << r.hi; }

namespace {

// Data and limit both span hours 1 to 1000; when the cursor leaves the view, the view shifts only
// as far as it must and keeps its width. For example, a page back from 150 lands on 50, and the
// view {100, 200} shifted by the same 100 would start at 0, before the limit, so it is held at {1,
// 101}.
TEST(ReadoutCursorTest, MovesWithinTheDataAndKeepsItInView) {
  const ViewRange data{1, 1000};
  const ViewRange limit{1, 1000};
  const struct {
    const char* what;
    double hour, hours;
    bool page;
    ViewRange view;
    double next;
    ViewRange shown;
  } cases[] = {
      {"a step inside the view", 150, 1, false, {100, 200}, 151, {100, 200}},
      {"a step out at the right edge", 200, 1, false, {100, 200}, 201, {101, 201}},
      {"a step out at the left edge", 100, -1, false, {100, 200}, 99, {99, 199}},
      {"no step past the first hour", 1, -1, false, {1, 1000}, 1, {1, 1000}},
      {"no step past the last hour", 1000, 1, false, {900, 1000}, 1000, {900, 1000}},
      {"a page moves the view along", 150, 100, true, {100, 200}, 250, {200, 300}},
      {"a page back", 150, -100, true, {100, 200}, 50, {1, 101}},
      {"a page at the end stops at the last hour", 950, 100, true, {900, 1000}, 1000, {900, 1000}},
      {"a fractional hour ends whole", 150.4, 1, false, {100.5, 200.5}, 151, {100.5, 200.5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The signed hour count gives the direction.
    const CursorMove move = MoveCursor(c.hour, c.hours, c.page, c.view, data, limit);
    EXPECT_EQ(move.hour, c.next);
    EXPECT_EQ(move.view, c.shown);
  }
}

TEST(ReadoutCursorTest, StartsAtTheMiddleHourAndPagesByTheHoursInView) {
  // The view's middle is (0.5 + 10.5) / 2 = 5.5, which gives hour 6; a view left of the data
  // starts at hour 1.
  EXPECT_EQ(CursorStart({0.5, 10.5}, {1, 10}), 6);
  EXPECT_EQ(CursorStart({-5, 1}, {1, 10}), 1);
  EXPECT_EQ(CursorStart({0, 1}, {1, 1}), 1);
  EXPECT_EQ(PageHours({100, 200}), 100);
  // The view is half an hour wide, yet a page is still at least one hour.
  EXPECT_EQ(PageHours({100, 100.5}), 1);
  EXPECT_EQ(PageHours({0.5, 17520.5}), 17520);
}

}  // namespace
}  // namespace varno
