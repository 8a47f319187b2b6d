#include "plot/touch_gesture.h"

#include <cmath>

namespace varno {

namespace {

PixelPoint CentreOf(std::span<const PixelPoint> f) {
  return {(f[0].x + f[1].x) / 2, (f[0].y + f[1].y) / 2};
}

double DistanceOf(std::span<const PixelPoint> f) {
  return std::hypot(f[1].x - f[0].x, f[1].y - f[0].y);
}

}  // namespace

void TouchGesture::StartPinch(std::span<const PixelPoint> fingers, const PlotView& view) {
  state_ = State::kPinch;
  start_ = centre_ = CentreOf(fingers);
  start_distance_ = distance_ = DistanceOf(fingers);
  start_view_ = view;
}

TouchGesture::Reply TouchGesture::OnTouchStart(std::span<const PixelPoint> fingers,
                                               const PlotView& view) {
  if (fingers.size() >= 2) {
    // A second finger turns any touch into a pinch; a third changes nothing.
    if (state_ == State::kPinch) return Reply::kSwallowed;
    StartPinch(fingers, view);
    return Reply::kSwallowed;
  }
  if (fingers.size() == 1 && state_ == State::kNone) {
    state_ = State::kOneFinger;
    start_ = fingers[0];
  }
  // One finger may yet scroll the page: the page keeps it.
  return state_ == State::kPinchOver ? Reply::kSwallowed : Reply::kPage;
}

TouchGesture::Reply TouchGesture::OnTouchMove(std::span<const PixelPoint> fingers) {
  switch (state_) {
    case State::kNone:
    case State::kScrolling:
      return Reply::kPage;
    case State::kOneFinger:
      if (fingers.size() == 1 &&
          std::fabs(fingers[0].x - start_.x) + std::fabs(fingers[0].y - start_.y) > kTapPixels) {
        state_ = State::kScrolling;
      }
      return Reply::kPage;
    case State::kPinch:
      if (fingers.size() < 2) return Reply::kSwallowed;
      centre_ = CentreOf(fingers);
      distance_ = DistanceOf(fingers);
      return Reply::kPinch;
    case State::kPinchOver:
      break;
  }
  // The last finger of a pinch moves nothing.
  return Reply::kSwallowed;
}

TouchGesture::Reply TouchGesture::OnTouchEnd(std::span<const PixelPoint> fingers) {
  const State ended = state_;
  if (!fingers.empty()) {
    // A pinch that loses a finger is over; the one left moves nothing.
    if (ended == State::kPinch) {
      state_ = State::kPinchOver;
      return Reply::kPinchEnds;
    }
    return ended == State::kPinchOver ? Reply::kSwallowed : Reply::kPage;
  }
  state_ = State::kNone;
  if (ended == State::kOneFinger) return Reply::kTap;
  if (ended == State::kPinch) return Reply::kPinchEnds;
  return ended == State::kPinchOver ? Reply::kSwallowed : Reply::kPage;
}

double TouchGesture::ZoomFactor() const {
  if (!(start_distance_ > 0) || !(distance_ > 0)) return 1;
  // Fingers apart show fewer hours.
  return start_distance_ / distance_;
}

}  // namespace varno
