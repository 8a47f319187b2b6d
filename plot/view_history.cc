/*
 * Keeps a bounded stack of views for stepping back; the wheel-run state decides whether a zoom
 * step adds one.
 */
#include "plot/view_history.h"

#include <cmath>

namespace varno {

void ViewHistory::Remember(const PlotView& view) {
  if (!views_.empty() && views_.back() == view) return;
  // At kLength views the oldest is dropped first, so the size never exceeds kLength.
  if (views_.size() == kLength) views_.pop_front();
  views_.push_back(view);
}

void ViewHistory::RememberZoomStep(const PlotView& view) {
  if (!wheel_run_) Remember(view);
}

void ViewHistory::WheelStepTaken(PixelPoint at) {
  // Only a run's first step records its place, so the pointer's drift is measured from where the
  // run began.
  if (!wheel_run_) wheel_place_ = at;
  wheel_run_ = true;
}

void ViewHistory::PointerMoved(PixelPoint at) {
  if (std::fabs(at.x - wheel_place_.x) + std::fabs(at.y - wheel_place_.y) > kSamePlacePixels) {
    wheel_run_ = false;
  }
}

std::optional<PlotView> ViewHistory::StepBack() {
  if (views_.empty()) return std::nullopt;
  const PlotView view = views_.back();
  views_.pop_back();
  return view;
}

}  // namespace varno
