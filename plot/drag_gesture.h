// What a press of a mouse button on the chart starts, and how the moves,
// the release and Escape carry it on. A left press in the plot draws the
// zoom rectangle: let go after more than kZoomMinimumPixels both across and
// up or down, it zooms in (dragged to the right) or undoes the zoom (to the
// left). A right press opens the menu when let go where it went down, and
// pans once the pointer moved more than kPanStartPixels. Escape ends a drag
// (a pan goes back to where it started); the button's release then does
// nothing. Positions are in the chart's pixels, y growing downwards.
#ifndef VARNO_PLOT_DRAG_GESTURE_H_
#define VARNO_PLOT_DRAG_GESTURE_H_

#include "plot/plot_view.h"

namespace varno {

struct PixelPoint {
  double x;
  double y;
};

class DragGesture {
 public:
  static constexpr double kZoomMinimumPixels = 16;
  static constexpr double kPanStartPixels = 3;  // across plus up or down

  enum class Button { kLeft, kRight, kOther };
  enum class State {
    kNone,
    kZoom,       // left button in the plot: the zoom rectangle
    kRightDown,  // right button, not moved yet: a click opens the menu
    kPan,        // right button moved: panning
    kCancelled,  // Escape ended the drag; waits for the button's release
  };

  // What the chart does with a press.
  enum class Press {
    kNotADrag,      // not the gesture's: the toolkit's own handling
    kBusy,          // another button while one drags: swallowed
    kZoomStarts,    // the zoom rectangle starts at the press
    kRightPressed,  // nothing to show until the button moves or goes up
  };
  // `button` went down at `at`, `in_plot` when inside the plot area;
  // `view` is the view now, which a pan starts from.
  Press OnPress(Button button, PixelPoint at, bool in_plot, const PlotView& view);

  // What the chart does with a move.
  enum class Move {
    kNotDragging,  // no button held: the read-out follows the pointer
    kSwallowed,    // a right press not moved far enough yet, or a cancelled drag
    kZoomRect,     // the rectangle now spans Start() to the pointer
    kPanStarts,    // a right press became a pan; then as kPan
    kPan,          // the view is PanTo(the pointer)
  };
  Move OnMove(PixelPoint at);

  // What the chart does with a release.
  enum class Release {
    kNotADrag,       // no drag: the toolkit's own handling
    kOtherButton,    // not the button that started the drag: nothing
    kZoomIn,         // the rectangle from Start() to the release is zoomed into
    kUndoZoom,       // dragged to the left: back to the automatic ranges
    kZoomTooSmall,   // the rectangle goes, nothing changes
    kOpenMenu,       // a right click
    kPanEnds,        // the pan stays where it is
    kCancelledEnds,  // the release after Escape
  };
  // Ends the drag when `button` is the one that started it.
  Release OnRelease(Button button, PixelPoint at);

  // What the chart does with Escape.
  enum class Cancel {
    kNotDragging,       // no drag: Escape means the full view
    kAlreadyCancelled,  // nothing
    kZoomCancelled,     // the rectangle goes
    kPressCancelled,    // the right press will open no menu
    kPanCancelled,      // the view goes back to StartView()
  };
  Cancel OnEscape();

  State state() const { return state_; }
  bool Idle() const { return state_ == State::kNone; }
  PixelPoint Start() const { return start_; }
  const PlotView& StartView() const { return start_view_; }

  // The view a pan shows with the pointer at `at`: the data follows the
  // pointer (dragged to the right, the view shows smaller X; dragged up,
  // smaller Y), each axis that did not follow the data at the start moved within its
  // limit; an automatic axis keeps its start range. `plot_width` and
  // `plot_height` are the plot's pixels, both above zero.
  PlotView PanTo(PixelPoint at, double plot_width, double plot_height, const ViewRange& x_limit,
                 const ViewRange& y_limit) const;

 private:
  State state_ = State::kNone;
  Button button_ = Button::kOther;
  PixelPoint start_{0, 0};
  PlotView start_view_{true, true, {0, 1}, {0, 1}};
};

}  // namespace varno

#endif  // VARNO_PLOT_DRAG_GESTURE_H_
