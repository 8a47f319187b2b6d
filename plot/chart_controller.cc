#include "plot/chart_controller.h"

#include <algorithm>
#include <cmath>

#include "plot/chart_design.h"
#include "plot/readout_cursor.h"

namespace varno {

namespace {

DragGesture::Button GestureButton(ChartController::Button button) {
  switch (button) {
    case ChartController::Button::kLeft:
      return DragGesture::Button::kLeft;
    case ChartController::Button::kRight:
      return DragGesture::Button::kRight;
    case ChartController::Button::kOther:
      break;
  }
  return DragGesture::Button::kOther;
}

}  // namespace

ChartController::ChartController(const ChartData& data)
    : data_(data), y_offset_(kValueAxisMaximumOffset) {}

void ChartController::SetMaximumOffsets(double time, double value) {
  x_offset_ = time;
  y_offset_ = value;
}

void ChartController::Limits(ViewRange& x, ViewRange& y) const {
  AutomaticRanges(data_.Extents(), {plot_.width, x_offset_}, {plot_.height, y_offset_}, x, y);
}

PlotView ChartController::View() const {
  ViewRange x_limit, y_limit;
  Limits(x_limit, y_limit);
  return {x_automatic_, y_automatic_, x_automatic_ ? x_limit : x_, y_automatic_ ? y_limit : y_};
}

PlotTransform ChartController::Transform() const {
  const PlotView view = View();
  return {plot_, view.x, view.y};
}

// ---- Steps and pans.

void ChartController::SetView(const PlotView& view) {
  x_automatic_ = view.x_automatic;
  y_automatic_ = view.y_automatic;
  if (!x_automatic_) x_ = view.x;
  if (!y_automatic_) y_ = view.y;
}

void ChartController::ZoomRect(PixelPoint a, PixelPoint b) {
  // The rectangle cut to the plot; nothing when nothing of it is left.
  const double left = std::max(std::min(a.x, b.x), plot_.left);
  const double right = std::min(std::max(a.x, b.x), plot_.Right());
  const double top = std::max(std::min(a.y, b.y), plot_.top);
  const double bottom = std::min(std::max(a.y, b.y), plot_.Bottom());
  if (plot_.Empty() || !(right > left) || !(bottom > top)) return;
  const PlotView now = View();
  history_.Remember(now);
  const PlotTransform t{plot_, now.x, now.y};
  ViewRange x_limit, y_limit;
  Limits(x_limit, y_limit);
  // No narrower in time than the wheel goes: a rectangle a pixel wide
  // still shows hours to read.
  x_ = AtLeast({t.DataX(left), t.DataX(right)}, kMinimumTimeSpan, x_limit);
  y_ = {t.DataY(bottom), t.DataY(top)};
  x_automatic_ = false;
  y_automatic_ = false;
}

void ChartController::FullView() {
  if (Zoomed()) history_.Remember(View());
  x_automatic_ = true;
  y_automatic_ = true;
}

bool ChartController::StepBack() {
  const std::optional<PlotView> view = history_.StepBack();
  if (!view) return false;
  SetView(*view);
  return true;
}

void ChartController::SetTimeRange(const ViewRange& range) {
  ViewRange x_limit, y_limit;
  Limits(x_limit, y_limit);
  // A range that shows all the data follows the data again.
  x_automatic_ = range.lo <= x_limit.lo && range.hi >= x_limit.hi;
  if (!x_automatic_) x_ = range;
}

void ChartController::ZoomTime(double factor, double anchor) {
  ViewRange x_limit, y_limit;
  Limits(x_limit, y_limit);
  const PlotView now = View();
  const ViewRange next = ZoomAround(now.x, anchor, factor, x_limit, kMinimumTimeSpan);
  if (next == now.x) return;
  history_.RememberZoomStep(now);
  SetTimeRange(next);
}

void ChartController::PanAxis(bool time, double fraction) {
  if (time ? x_automatic_ : y_automatic_) return;  // all of it is in view
  ViewRange x_limit, y_limit;
  Limits(x_limit, y_limit);
  ViewRange& range = time ? x_ : y_;
  range = Pan(range, fraction * range.Span(), time ? x_limit : y_limit);
}

void ChartController::PanTime(double fraction) { PanAxis(true, fraction); }
void ChartController::PanValue(double fraction) { PanAxis(false, fraction); }

void ChartController::FitValues() {
  const PlotView now = View();
  ViewRange values;
  if (plot_.Empty() || !data_.ValuesBetween(now.x, values)) return;
  const ViewRange y = AutomaticRange(values, {plot_.height, y_offset_});
  if (!y_automatic_ && y == y_) return;
  history_.Remember(now);
  y_automatic_ = false;
  y_ = y;
}

// ---- The mouse.

ChartController::Reply ChartController::Press(Button button, PixelPoint at) {
  history_.EndWheelRun();
  rect_end_.reset();
  switch (drag_.OnPress(GestureButton(button), at, plot_.Contains(at), View())) {
    case DragGesture::Press::kZoomStarts:
    case DragGesture::Press::kBusy:
    case DragGesture::Press::kRightPressed:
      return Reply::kHandled;
    case DragGesture::Press::kNotADrag:
      break;
  }
  return Reply::kNotMine;
}

ChartController::Reply ChartController::Move(PixelPoint at) {
  pointer_ = at;
  history_.PointerMoved(at);
  switch (drag_.OnMove(at)) {
    case DragGesture::Move::kZoomRect:
      rect_end_ = at;
      return Reply::kHandled;
    case DragGesture::Move::kPanStarts:
    case DragGesture::Move::kPan:
      if (!plot_.Empty()) {
        ViewRange x_limit, y_limit;
        Limits(x_limit, y_limit);
        // Only the axes that did not follow the data when the pan started
        // move; whether an axis follows the data is left as it is.
        const PlotView view = drag_.PanTo(at, plot_.width, plot_.height, x_limit, y_limit);
        if (!view.x_automatic) x_ = view.x;
        if (!view.y_automatic) y_ = view.y;
      }
      return Reply::kHandled;
    case DragGesture::Move::kSwallowed:
      return Reply::kHandled;
    case DragGesture::Move::kNotDragging:
      break;
  }
  // The pointer over the plot takes the read-out back from the keys.
  if (plot_.Contains(at)) cursor_.reset();
  return Reply::kNotMine;
}

ChartController::Reply ChartController::Release(Button button, PixelPoint at) {
  const DragGesture::Release release = drag_.OnRelease(GestureButton(button), at);
  if (release == DragGesture::Release::kNotADrag) return Reply::kNotMine;
  if (release == DragGesture::Release::kOtherButton) return Reply::kHandled;
  rect_end_.reset();
  pointer_ = at;
  switch (release) {
    case DragGesture::Release::kZoomIn:
      ZoomRect(drag_.Start(), at);
      break;
    case DragGesture::Release::kUndoZoom:
      FullView();
      break;
    case DragGesture::Release::kOpenMenu:
      return Reply::kOpenMenu;
    default:  // too small, a pan's end, the release after Escape
      break;
  }
  return Reply::kHandled;
}

void ChartController::Wheel(PixelPoint at, double notches, bool pan) {
  if (!drag_.Idle() || notches == 0) return;
  if (pan) {
    // Away from the user (or to the left) shows earlier hours.
    history_.EndWheelRun();
    PanTime(-kPanStep * notches);
    return;
  }
  if (plot_.Empty()) return;
  const ViewRange x = View().x;
  const double fraction = std::clamp((at.x - plot_.left) / plot_.width, 0.0, 1.0);
  ZoomTime(std::pow(kZoomStep, notches), x.lo + fraction * x.Span());
  // The notches that follow here join this one's run: one step for
  // Backspace.
  history_.WheelStepTaken(at);
}

bool ChartController::ZoomRectangle(PixelPoint& a, PixelPoint& b) const {
  if (drag_.state() != DragGesture::State::kZoom || !rect_end_) return false;
  a = drag_.Start();
  b = *rect_end_;
  return true;
}

// ---- Fingers.

ChartController::Reply ChartController::TouchStart(std::span<const PixelPoint> fingers) {
  history_.EndWheelRun();
  const TouchGesture::Reply reply = touch_.OnTouchStart(fingers, View());
  if (touch_.Pinching()) pointer_.reset();  // the read-out goes while fingers pinch
  return reply == TouchGesture::Reply::kPage ? Reply::kNotMine : Reply::kHandled;
}

ChartController::Reply ChartController::TouchMove(std::span<const PixelPoint> fingers) {
  const TouchGesture::Reply reply = touch_.OnTouchMove(fingers);
  if (reply == TouchGesture::Reply::kPinch) PinchTo(touch_);
  return reply == TouchGesture::Reply::kPage ? Reply::kNotMine : Reply::kHandled;
}

ChartController::Reply ChartController::TouchEnd(std::span<const PixelPoint> fingers) {
  const TouchGesture::Reply reply = touch_.OnTouchEnd(fingers);
  if (reply == TouchGesture::Reply::kTap) {
    pointer_ = touch_.TapPlace();
    cursor_.reset();
  }
  return reply == TouchGesture::Reply::kPage ? Reply::kNotMine : Reply::kHandled;
}

void ChartController::PinchTo(const TouchGesture& touch) {
  if (plot_.Empty()) return;
  const PlotView& start = touch.StartView();
  ViewRange x_limit, y_limit;
  Limits(x_limit, y_limit);
  const PixelPoint from = touch.StartCentre();
  const PixelPoint to = touch.Centre();
  // Zoomed around the hour under the fingers' first centre, then moved so
  // that this hour stays under their centre.
  const double fraction = std::clamp((from.x - plot_.left) / plot_.width, 0.0, 1.0);
  ViewRange x = ZoomAround(start.x, start.x.lo + fraction * start.x.Span(), touch.ZoomFactor(),
                           x_limit, kMinimumTimeSpan);
  x = Pan(x, -(to.x - from.x) / plot_.width * x.Span(), x_limit);
  // One pinch is one step, remembered once it zooms; a drag is a pan.
  if (x.Span() != start.x.Span()) history_.Remember(start);
  SetTimeRange(x);
  if (!start.y_automatic && !y_automatic_) {
    y_ = Pan(start.y, (to.y - from.y) / plot_.height * start.y.Span(), y_limit);
  }
}

// ---- Keys.

ChartCommand ChartController::Key(std::string_view key, KeyModifiers modifiers) {
  history_.EndWheelRun();
  const ChartCommand command = CommandOfKey(key, modifiers);
  if (command != ChartCommand::kNone) Run(command);
  return command;
}

bool ChartController::Run(ChartCommand command) {
  const ViewRange x = View().x;
  const double middle = (x.lo + x.hi) / 2;
  switch (command) {
    case ChartCommand::kEscape:
      Escape();
      return true;
    case ChartCommand::kFullView:
      FullView();
      return true;
    case ChartCommand::kStepBack:
      StepBack();
      return true;
    case ChartCommand::kPanEarlier:
      PanTime(-kPanStep);
      return true;
    case ChartCommand::kPanLater:
      PanTime(kPanStep);
      return true;
    case ChartCommand::kPanUp:
      PanValue(kPanStep);
      return true;
    case ChartCommand::kPanDown:
      PanValue(-kPanStep);
      return true;
    case ChartCommand::kZoomIn:
      ZoomTime(kZoomStep, middle);
      return true;
    case ChartCommand::kZoomOut:
      ZoomTime(1 / kZoomStep, middle);
      return true;
    case ChartCommand::kCursorBack:
      MoveCursor(-1, 0);
      return true;
    case ChartCommand::kCursorOn:
      MoveCursor(1, 0);
      return true;
    case ChartCommand::kCursorPageBack:
      MoveCursor(0, -1);
      return true;
    case ChartCommand::kCursorPageOn:
      MoveCursor(0, 1);
      return true;
    case ChartCommand::kFitValues:
      FitValues();
      return true;
    default:
      break;
  }
  return false;
}

void ChartController::Escape() {
  // The keys' cursor goes first; the next Escape does what it always does.
  if (cursor_ && drag_.Idle()) {
    cursor_.reset();
    return;
  }
  switch (drag_.OnEscape()) {
    case DragGesture::Cancel::kNotDragging:
      FullView();
      break;
    case DragGesture::Cancel::kPanCancelled:
      SetView(drag_.StartView());
      break;
    case DragGesture::Cancel::kZoomCancelled:
      rect_end_.reset();
      break;
    case DragGesture::Cancel::kPressCancelled:
    case DragGesture::Cancel::kAlreadyCancelled:
      break;
  }
}

// ---- The read-out and the keys' cursor.

bool ChartController::ReadoutAt(double columns_per_pixel, ReadoutPlace& place,
                                PixelPoint& label_at) {
  const bool by_keys = cursor_.has_value();
  if (plot_.Empty() || !drag_.Idle()) return false;
  if (!by_keys && !(pointer_ && plot_.Contains(*pointer_))) return false;
  const ViewRange x = View().x;
  place = {plot_.left, plot_.width, std::max(1.0, std::ceil(plot_.width * columns_per_pixel)),
           x.lo,       x.hi,        by_keys ? 0 : pointer_->x};
  if (!by_keys) {
    label_at = *pointer_;
    return true;
  }
  // A zoom or pan by other means may have left the cursor out of view: it
  // comes back to the nearest whole hour in view, never pinned to an edge.
  const double first = std::ceil(x.lo);
  const double last = std::floor(x.hi);
  if (first <= last) cursor_ = std::clamp(*cursor_, first, last);
  place.pointer_x = plot_.left + (*cursor_ - x.lo) / x.Span() * plot_.width;
  // Half-hour columns: none holds two hours, not even the last, which is
  // closed at the axis' end.
  place.columns = std::max(1.0, 2 * x.Span());
  label_at = {place.pointer_x, plot_.top};
  return true;
}

void ChartController::MoveCursor(double hours, double pages) {
  ViewRange hours_read;
  if (plot_.Empty() || !data_.CursorHours(hours_read)) return;
  const ViewRange view = View().x;
  if (!cursor_) {
    // The first key shows the cursor where it starts, without a move.
    cursor_ = CursorStart(view, hours_read);
    return;
  }
  ViewRange x_limit, y_limit;
  Limits(x_limit, y_limit);
  const CursorMove move = varno::MoveCursor(*cursor_, hours + pages * PageHours(view), pages != 0,
                                            view, hours_read, x_limit);
  cursor_ = move.hour;
  if (!x_automatic_) x_ = move.view;
}

}  // namespace varno
