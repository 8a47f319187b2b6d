#include "plot/view_history.h"

namespace varno {

void ViewHistory::Remember(const PlotView& view) {
  if (!views_.empty() && views_.back() == view) return;
  if (views_.size() == kLength) views_.pop_front();
  views_.push_back(view);
}

void ViewHistory::RememberZoomStep(const PlotView& view) {
  if (!wheel_run_) Remember(view);
}

std::optional<PlotView> ViewHistory::StepBack() {
  if (views_.empty()) return std::nullopt;
  const PlotView view = views_.back();
  views_.pop_back();
  return view;
}

}  // namespace varno
