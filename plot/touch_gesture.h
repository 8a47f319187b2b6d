// What fingers on the chart do, as on any phone page: a tap shows the
// read-out where it touched; a one-finger drag is the page's (it scrolls);
// two fingers pinch the time axis around their centre and drag the view
// along with their centre. Positions are in the chart's pixels.
#ifndef VARNO_PLOT_TOUCH_GESTURE_H_
#define VARNO_PLOT_TOUCH_GESTURE_H_

#include <span>

#include "plot/drag_gesture.h"
#include "plot/plot_view.h"

namespace varno {

class TouchGesture {
 public:
  // A finger that moves further than this (across plus up or down) makes
  // no tap.
  static constexpr double kTapPixels = 10;

  enum class Reply {
    kPage,       // the page's: let it scroll
    kSwallowed,  // the chart's, nothing to show yet
    kTap,        // a tap at TapPlace(): the read-out there
    kPinch,      // the view is PinchTo(...)
    kPinchEnds,  // the fingers left; the view stays
  };

  // The fingers on the chart now, after one went down, moved or came up;
  // `view` is the view now, which a pinch starts from.
  Reply OnTouchStart(std::span<const PixelPoint> fingers, const PlotView& view);
  Reply OnTouchMove(std::span<const PixelPoint> fingers);
  Reply OnTouchEnd(std::span<const PixelPoint> fingers);
  // The gesture ends without a tap (the touch was cancelled).
  void Cancel() { state_ = State::kNone; }

  bool Pinching() const { return state_ == State::kPinch; }
  PixelPoint TapPlace() const { return start_; }
  const PlotView& StartView() const { return start_view_; }
  // The centre of the fingers when the pinch began, and the distance
  // between them then and now.
  PixelPoint StartCentre() const { return start_; }
  PixelPoint Centre() const { return centre_; }
  double ZoomFactor() const;

 private:
  enum class State { kNone, kOneFinger, kScrolling, kPinch, kPinchOver };
  void StartPinch(std::span<const PixelPoint> fingers, const PlotView& view);

  State state_ = State::kNone;
  PixelPoint start_{0, 0};   // the finger's place, or the pinch's centre
  PixelPoint centre_{0, 0};  // the pinch's centre now
  double start_distance_ = 0;
  double distance_ = 0;
  PlotView start_view_{true, true, {0, 1}, {0, 1}};
};

}  // namespace varno

#endif  // VARNO_PLOT_TOUCH_GESTURE_H_
