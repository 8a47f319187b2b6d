/*
 * Carries one mouse-button gesture through a small state machine. OnPress enters kZoom or
 * kRightDown, OnMove can turn kRightDown into kPan, OnEscape moves any drag to kCancelled, and a
 * release of the starting button returns to kNone. Each call returns an enum telling the chart
 * what to do, and PanTo works out a view from the press position and the view kept by OnPress.
 */
#include "plot/drag_gesture.h"

#include <cmath>

namespace varno {

DragGesture::Press DragGesture::OnPress(Button button, PixelPoint at, bool in_plot,
                                        const PlotView& view) {
  // A press while any other state holds, kCancelled included, leaves the running gesture as it is.
  if (state_ != State::kNone) return Press::kBusy;
  if (button == Button::kLeft && in_plot) {
    state_ = State::kZoom;
    button_ = button;
    start_ = at;
    return Press::kZoomStarts;
  }
  if (button == Button::kRight) {
    state_ = State::kRightDown;
    button_ = button;
    start_ = at;
    // Only a right press keeps the view, because only it can become a pan, and PanTo always
    // measures from this start.
    start_view_ = view;
    return Press::kRightPressed;
  }
  return Press::kNotADrag;
}

DragGesture::Move DragGesture::OnMove(PixelPoint at) {
  switch (state_) {
    case State::kNone:
      return Move::kNotDragging;
    case State::kZoom:
      return Move::kZoomRect;
    // Distance is across plus up or down: 2 right and 1 up sums to 3, which is not above
    // kPanStartPixels, so it is still a click.
    case State::kRightDown:
      // A tremble of the hand is still a click.
      if (std::fabs(at.x - start_.x) + std::fabs(at.y - start_.y) <= kPanStartPixels) {
        return Move::kSwallowed;
      }
      state_ = State::kPan;
      return Move::kPanStarts;
    case State::kPan:
      return Move::kPan;
    case State::kCancelled:
      break;
  }
  return Move::kSwallowed;
}

DragGesture::Release DragGesture::OnRelease(Button button, PixelPoint at) {
  if (state_ == State::kNone) return Release::kNotADrag;
  // A release of another button leaves the drag running, so its own button still has to end it.
  if (button != button_) return Release::kOtherButton;
  const State ended = state_;
  // The state is cleared before the switch, so every outcome, kZoomTooSmall included, leaves the
  // gesture idle.
  state_ = State::kNone;
  button_ = Button::kOther;
  switch (ended) {
    case State::kZoom: {
      const double across = at.x - start_.x;
      const double upright = at.y - start_.y;
      // Both sides must exceed kZoomMinimumPixels, so 40 across and 10 up is too small; the
      // negated test also treats NaN as too small.
      if (!(std::fabs(across) > kZoomMinimumPixels && std::fabs(upright) > kZoomMinimumPixels)) {
        return Release::kZoomTooSmall;
      }
      // Only the horizontal direction decides; a drag to the left undoes the zoom whatever its
      // vertical direction.
      return across > 0 ? Release::kZoomIn : Release::kUndoZoom;
    }
    case State::kRightDown:
      return Release::kOpenMenu;
    case State::kPan:
      return Release::kPanEnds;
    case State::kNone:
    case State::kCancelled:
      break;
  }
  return Release::kCancelledEnds;
}

DragGesture::Cancel DragGesture::OnEscape() {
  const State cancelled = state_;
  switch (cancelled) {
    case State::kNone:
      return Cancel::kNotDragging;
    case State::kCancelled:
      return Cancel::kAlreadyCancelled;
    case State::kZoom:
    case State::kRightDown:
    case State::kPan:
      break;
  }
  // The button stays the drag's: its release ends the cancelled drag.
  state_ = State::kCancelled;
  if (cancelled == State::kZoom) return Cancel::kZoomCancelled;
  if (cancelled == State::kPan) return Cancel::kPanCancelled;
  return Cancel::kPressCancelled;
}

PlotView DragGesture::PanTo(PixelPoint at, double plot_width, double plot_height,
                            const ViewRange& x_limit, const ViewRange& y_limit) const {
  PlotView view = start_view_;
  const double moved_x = at.x - start_.x;
  const double moved_y = at.y - start_.y;
  if (!view.x_automatic) {
    // With a start span of 100 over 500 pixels, a 50-pixel drag to the right passes an offset of
    // -10 to Pan.
    view.x = Pan(start_view_.x, -moved_x / plot_width * start_view_.x.Span(), x_limit);
  }
  if (!view.y_automatic) {
    // No minus sign here, because pixel y grows downwards: dragging up makes moved_y negative and
    // so gives smaller Y.
    view.y = Pan(start_view_.y, moved_y / plot_height * start_view_.y.Span(), y_limit);
  }
  return view;
}

}  // namespace varno
