// What a press, the moves, the release and Escape do: the zoom rectangle and
// its smallest size, a right click that opens the menu against a right drag
// that pans, Escape that ends a drag, and the pan from the drag's start.
#include "plot/drag_gesture.h"

#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace varno {
namespace {

const char* Name(DragGesture::Press p) {
  switch (p) {
    case DragGesture::Press::kNotADrag:
      return "not-a-drag";
    case DragGesture::Press::kBusy:
      return "busy";
    case DragGesture::Press::kZoomStarts:
      return "zoom-starts";
    case DragGesture::Press::kRightPressed:
      return "right-pressed";
  }
  return "?";
}

const char* Name(DragGesture::Move m) {
  switch (m) {
    case DragGesture::Move::kNotDragging:
      return "readout";
    case DragGesture::Move::kSwallowed:
      return "swallowed";
    case DragGesture::Move::kZoomRect:
      return "rect";
    case DragGesture::Move::kPanStarts:
      return "pan-starts";
    case DragGesture::Move::kPan:
      return "pan";
  }
  return "?";
}

const char* Name(DragGesture::Release r) {
  switch (r) {
    case DragGesture::Release::kNotADrag:
      return "not-a-drag";
    case DragGesture::Release::kOtherButton:
      return "other-button";
    case DragGesture::Release::kZoomIn:
      return "zoom-in";
    case DragGesture::Release::kUndoZoom:
      return "undo-zoom";
    case DragGesture::Release::kZoomTooSmall:
      return "too-small";
    case DragGesture::Release::kOpenMenu:
      return "menu";
    case DragGesture::Release::kPanEnds:
      return "pan-ends";
    case DragGesture::Release::kCancelledEnds:
      return "cancelled-ends";
  }
  return "?";
}

const char* Name(DragGesture::Cancel c) {
  switch (c) {
    case DragGesture::Cancel::kNotDragging:
      return "full-view";
    case DragGesture::Cancel::kAlreadyCancelled:
      return "already-cancelled";
    case DragGesture::Cancel::kZoomCancelled:
      return "zoom-cancelled";
    case DragGesture::Cancel::kPressCancelled:
      return "press-cancelled";
    case DragGesture::Cancel::kPanCancelled:
      return "pan-cancelled";
  }
  return "?";
}

DragGesture::Button ButtonOf(char c) {
  if (c == 'L') return DragGesture::Button::kLeft;
  if (c == 'R') return DragGesture::Button::kRight;
  return DragGesture::Button::kOther;
}

// Runs `script` on a fresh gesture and returns what each step asked for.
// Steps, separated by spaces: "L+x,y" / "R+x,y" / "M+x,y" a left, right or
// middle press (at x,y in the plot; "L+x,y!" outside it), "L-x,y" and so on
// its release, "x,y" a move, "Esc" Escape.
std::string Run(const std::string& script) {
  DragGesture gesture;
  const PlotView view{false, false, {0, 100}, {0, 1}};
  std::istringstream words(script);
  std::string word, out;
  while (words >> word) {
    std::string result;
    if (word == "Esc") {
      result = Name(gesture.OnEscape());
    } else {
      const bool with_button = word[1] == '+' || word[1] == '-';
      const std::string place = with_button ? word.substr(2) : word;
      const std::size_t comma = place.find(',');
      const PixelPoint at{std::stod(place.substr(0, comma)), std::stod(place.substr(comma + 1))};
      if (!with_button) {
        result = Name(gesture.OnMove(at));
      } else if (word[1] == '+') {
        result = Name(gesture.OnPress(ButtonOf(word[0]), at, word.back() != '!', view));
      } else {
        result = Name(gesture.OnRelease(ButtonOf(word[0]), at));
      }
    }
    out += (out.empty() ? "" : " ") + result;
  }
  return out;
}

struct Case {
  const char* script;
  const char* want;
};

void ExpectRuns(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) EXPECT_EQ(Run(c->script), c->want) << c->script;
}

TEST(DragGestureTest, ALeftDragZoomsInOrUndoesOnlyPastSixteenPixelsBothWays) {
  const Case cases[] = {
      {"L+100,100 160,140 117,117 L-117,117", "zoom-starts rect rect zoom-in"},
      {"L+100,100 L-220,20", "zoom-starts zoom-in"},   // upwards too
      {"L+100,100 L-83,83", "zoom-starts undo-zoom"},  // to the left: undo
      {"L+100,100 L-116,180", "zoom-starts too-small"},
      {"L+100,100 L-220,116", "zoom-starts too-small"},
      {"L+100,100 L-84,20", "zoom-starts too-small"},
      {"L+100,100 L-100,100", "zoom-starts too-small"},
      // Outside the plot a left press is the toolkit's (the legend's).
      {"L+100,100! 150,150 L-150,150", "not-a-drag readout not-a-drag"},
      {"M+100,100 M-100,100", "not-a-drag not-a-drag"},
      {"100,100 L-120,120", "readout not-a-drag"},
  };
  ExpectRuns(std::begin(cases), std::end(cases));
}

TEST(DragGestureTest, ARightClickOpensTheMenuAndARightDragPans) {
  const Case cases[] = {
      {"R+100,100 R-100,100", "right-pressed menu"},
      // A tremble of up to three pixels (across plus up or down) is a click.
      {"R+100,100 102,101 97,100 R-102,101", "right-pressed swallowed swallowed menu"},
      {"R+100,100 102,102 101,101 R-101,101", "right-pressed pan-starts pan pan-ends"},
      {"R+100,100 100,96 R-100,100", "right-pressed pan-starts pan-ends"},
      // Anywhere, also outside the plot.
      {"R+100,100! R-100,100", "right-pressed menu"},
  };
  ExpectRuns(std::begin(cases), std::end(cases));
}

TEST(DragGestureTest, OtherButtonsDuringADragChangeNothing) {
  const Case cases[] = {
      {"L+100,100 R+120,120 R-120,120 140,140 L-140,140",
       "zoom-starts busy other-button rect zoom-in"},
      {"R+100,100 L+100,100 L-100,100 R-100,100", "right-pressed busy other-button menu"},
      {"R+100,100 150,100 M+150,100 M-150,100 L-150,100 R-150,100",
       "right-pressed pan-starts busy other-button other-button pan-ends"},
  };
  ExpectRuns(std::begin(cases), std::end(cases));
}

TEST(DragGestureTest, EscapeEndsADragAndTheReleaseThenDoesNothing) {
  const Case cases[] = {
      {"Esc", "full-view"},
      {"L+100,100 200,200 Esc 220,220 L-220,220 120,120",
       "zoom-starts rect zoom-cancelled swallowed cancelled-ends readout"},
      {"R+100,100 Esc R-100,100", "right-pressed press-cancelled cancelled-ends"},
      {"R+100,100 150,100 Esc 160,100 R-160,100",
       "right-pressed pan-starts pan-cancelled swallowed cancelled-ends"},
      {"L+100,100 Esc Esc L-200,200 Esc",
       "zoom-starts zoom-cancelled already-cancelled "
       "cancelled-ends full-view"},
      // Waiting for its own button: another press is still refused.
      {"L+100,100 Esc R+100,100 R-100,100 L-100,100",
       "zoom-starts zoom-cancelled busy other-button cancelled-ends"},
  };
  ExpectRuns(std::begin(cases), std::end(cases));
}

TEST(DragGestureTest, RemembersWhereAndFromWhichViewItStarted) {
  DragGesture gesture;
  const PlotView view{false, true, {10, 20}, {0, 1}};
  EXPECT_TRUE(gesture.Idle());
  gesture.OnPress(DragGesture::Button::kRight, {30, 40}, true, view);
  EXPECT_FALSE(gesture.Idle());
  EXPECT_EQ(gesture.state(), DragGesture::State::kRightDown);
  EXPECT_EQ(gesture.Start().x, 30);
  EXPECT_EQ(gesture.Start().y, 40);
  EXPECT_EQ(gesture.StartView(), view);
  gesture.OnRelease(DragGesture::Button::kRight, {30, 40});
  EXPECT_TRUE(gesture.Idle());
  gesture.OnPress(DragGesture::Button::kLeft, {50, 60}, true, view);
  EXPECT_EQ(gesture.state(), DragGesture::State::kZoom);
  EXPECT_EQ(gesture.Start().x, 50);
  EXPECT_EQ(gesture.Start().y, 60);
}

TEST(DragGestureTest, APanMovesTheStartViewWithThePointerWithinTheLimits) {
  // A plot 200 x 100 pixels; the data spans 0..1000 hours and 0..2.
  const ViewRange x_limit{0, 1000};
  const ViewRange y_limit{0, 2};
  struct PanCase {
    PlotView start;
    PixelPoint to;  // the pointer, from (100, 50)
    PlotView want;
  };
  const PanCase cases[] = {
      // The data follows the pointer: right shows earlier hours, up smaller values.
      {{false, false, {400, 600}, {0.5, 1.5}}, {120, 40}, {false, false, {380, 580}, {0.4, 1.4}}},
      {{false, false, {400, 600}, {0.5, 1.5}}, {80, 60}, {false, false, {420, 620}, {0.6, 1.6}}},
      // No further than the data.
      {{false, false, {400, 600}, {0.5, 1.5}}, {2100, -950}, {false, false, {0, 200}, {0, 1}}},
      {{false, false, {400, 600}, {0.5, 1.5}}, {-2100, 1050}, {false, false, {800, 1000}, {1, 2}}},
      // An axis that follows the data keeps its range (and stays automatic).
      {{false, true, {400, 600}, {0, 2.02}}, {120, 40}, {false, true, {380, 580}, {0, 2.02}}},
      {{true, true, {0, 1000}, {0, 2.02}}, {120, 40}, {true, true, {0, 1000}, {0, 2.02}}},
  };
  for (const PanCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "to " << c.to.x << ", " << c.to.y);
    DragGesture gesture;
    gesture.OnPress(DragGesture::Button::kRight, {100, 50}, true, c.start);
    gesture.OnMove(c.to);
    const PlotView view = gesture.PanTo(c.to, 200, 100, x_limit, y_limit);
    EXPECT_EQ(view.x_automatic, c.want.x_automatic);
    EXPECT_EQ(view.y_automatic, c.want.y_automatic);
    EXPECT_DOUBLE_EQ(view.x.lo, c.want.x.lo);
    EXPECT_DOUBLE_EQ(view.x.hi, c.want.x.hi);
    EXPECT_DOUBLE_EQ(view.y.lo, c.want.y.lo);
    EXPECT_DOUBLE_EQ(view.y.hi, c.want.y.hi);
    // Always from the start: the same pointer gives the same view.
    EXPECT_EQ(gesture.PanTo(c.to, 200, 100, x_limit, y_limit), view);
  }
}

}  // namespace
}  // namespace varno
