// The views Backspace steps back through: the latest first, none twice in a
// row, at most kLength of them, and a run of wheel zooms kept as one.
#include "plot/view_history.h"

#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace varno {
namespace {

// A zoomed view told apart by `n`.
PlotView ViewNumber(int n) { return {false, false, {1.0 * n, 1.0 * n + 10}, {0, 1}}; }

// Runs `script`, words separated by spaces: "R<n>" Remember view n, "Z<n>"
// RememberZoomStep view n, "W<x>,<y>" WheelStepTaken with the pointer at
// (x, y), "M<x>,<y>" PointerMoved there (both 0 when left out), "E"
// EndWheelRun. Then steps
// back through everything and returns the views met, latest first.
std::string Kept(const std::string& script) {
  ViewHistory history;
  std::istringstream words(script);
  std::string word;
  while (words >> word) {
    const int n = word.size() > 1 ? std::stoi(word.substr(1)) : 0;
    const std::size_t comma = word.find(',');
    const PixelPoint at{static_cast<double>(n),
                        comma == std::string::npos ? 0.0 : std::stod(word.substr(comma + 1))};
    switch (word[0]) {
      case 'R':
        history.Remember(ViewNumber(n));
        break;
      case 'Z':
        history.RememberZoomStep(ViewNumber(n));
        break;
      case 'W':
        history.WheelStepTaken(at);
        break;
      case 'M':
        history.PointerMoved(at);
        break;
      case 'E':
        history.EndWheelRun();
        break;
      default:
        ADD_FAILURE() << "unknown step " << word;
    }
  }
  std::string out;
  while (const std::optional<PlotView> view = history.StepBack()) {
    if (!out.empty()) out += ' ';
    out += std::to_string(static_cast<int>(view->x.lo));
  }
  return out;
}

TEST(ViewHistoryTest, StepsBackLatestFirstAndKeepsNoViewTwiceInARow) {
  struct Case {
    const char* script;
    const char* kept;
  };
  const Case cases[] = {
      {"", ""},
      {"R1 R2 R3", "3 2 1"},
      {"R1 R1 R2 R2", "2 1"},  // the same view again: once
      {"R1 R2 R1", "1 2 1"},   // back to an earlier one: kept
      {"Z1 Z2", "2 1"},        // zoom steps without the wheel: each kept
      {"Z1 R1 Z1", "1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Kept(c.script), c.kept) << c.script;
  }
}

TEST(ViewHistoryTest, ARunOfWheelStepsIsOneZoom) {
  struct Case {
    const char* script;
    const char* kept;
  };
  const Case cases[] = {
      // Each notch: the zoom step, then WheelStepTaken.
      {"Z1 W Z2 W Z3 W", "1"},
      // A key, a button or a wheel pan ends the run; the next run counts.
      {"Z1 W Z2 W E Z3 W Z4 W", "3 1"},
      // A notch that changed nothing (no step kept) still starts a run.
      {"W Z1 W Z2 W", ""},
      {"R5 W Z1 W", "5"},
      // A rectangle zoom or a reset (Remember) is kept inside a run too.
      {"Z1 W R2 Z3 W", "2 1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Kept(c.script), c.kept) << c.script;
  }
}

TEST(ViewHistoryTest, AWheelRunIsTheNotchesTurnedAtOnePlace) {
  struct Case {
    const char* script;
    const char* kept;
  };
  const Case cases[] = {
      // A tremble of up to 3 pixels stays in the run, from where it began.
      {"Z1 W100,50 M101,50 Z2 W101,50 M102,49 Z3 W102,49", "1"},
      {"Z1 W100,50 M100,53 Z2 W100,53", "1"},
      // Further: the notches there are a zoom of their own.
      {"Z1 W100,50 M102,52 Z2 W102,52", "2 1"},
      {"Z1 W100,50 M300,50 Z2 W300,50 Z3 W300,50 M600,50 Z4 W600,50", "4 2 1"},
      // Creeping a pixel at a time ends the run too, once 3 are passed.
      {"Z1 W100 M101 Z2 W101 M102 Z3 W102 M103 Z4 W103 M104 Z5 W104", "5 1"},
      // Away and back with no notch between: a new gesture.
      {"Z1 W100 M400 M100 Z2 W100", "2 1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Kept(c.script), c.kept) << c.script;
  }
}

TEST(ViewHistoryTest, KeepsTheLatestHundredViews) {
  ViewHistory history;
  const int count = static_cast<int>(ViewHistory::kLength) + 5;
  for (int n = 1; n <= count; ++n) history.Remember(ViewNumber(n));
  EXPECT_EQ(history.size(), ViewHistory::kLength);
  int steps = 0;
  std::optional<PlotView> last;
  while (const std::optional<PlotView> view = history.StepBack()) {
    last = view;
    ++steps;
  }
  EXPECT_EQ(steps, static_cast<int>(ViewHistory::kLength));
  ASSERT_TRUE(last.has_value());
  EXPECT_EQ(*last, ViewNumber(6));  // the five oldest are gone
}

TEST(ViewHistoryTest, GivesBackTheWholeView) {
  ViewHistory history;
  const PlotView only_time_zoomed{false, true, {100, 200}, {-1, 3.5}};
  history.Remember(only_time_zoomed);
  // Differs from it only in whether the value axis follows the data.
  history.Remember({false, false, {100, 200}, {-1, 3.5}});
  EXPECT_EQ(history.size(), 2u);
  history.StepBack();
  EXPECT_EQ(history.StepBack(), only_time_zoomed);
  EXPECT_EQ(history.StepBack(), std::nullopt);
}

}  // namespace
}  // namespace varno
