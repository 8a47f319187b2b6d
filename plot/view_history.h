// The views Backspace steps back through: the view before each zoom and
// each return to the full view, the latest last. A run of wheel zooms
// counts as one zoom: only the view before its first step is kept. A run
// is the notches turned at one place: it ends with any other input (a
// button, a key, a wheel pan) and once the pointer has moved more than
// kSamePlacePixels from where it began.
#ifndef VARNO_PLOT_VIEW_HISTORY_H_
#define VARNO_PLOT_VIEW_HISTORY_H_

#include <cstddef>
#include <deque>
#include <optional>

#include "plot/drag_gesture.h"
#include "plot/plot_view.h"

namespace varno {

class ViewHistory {
 public:
  // How many views it keeps; beyond that the oldest is forgotten.
  static constexpr std::size_t kLength = 100;

  // Keeps `view`, the view a zoom is about to leave; nothing when it equals
  // the view kept last.
  void Remember(const PlotView& view);
  // As Remember, for a zoom the wheel may have started: inside a run of
  // wheel steps (WheelStepTaken since the last EndWheelRun) nothing is kept.
  void RememberZoomStep(const PlotView& view);
  // Across plus up or down, as far as the pointer may stray during a run.
  static constexpr double kSamePlacePixels = 3;

  // A wheel zoom step was handled with the pointer at `at` (whether or not
  // it changed the view): the zoom steps that follow belong to its run.
  void WheelStepTaken(PixelPoint at);
  // The pointer is at `at`: a run begun further away than
  // kSamePlacePixels ends.
  void PointerMoved(PixelPoint at);
  // Any other input (a button, a key, a wheel pan) ends a run.
  void EndWheelRun() { wheel_run_ = false; }

  // The view kept last, taken off; nothing when none is left.
  std::optional<PlotView> StepBack();
  std::size_t size() const { return views_.size(); }

 private:
  std::deque<PlotView> views_;
  bool wheel_run_ = false;
  PixelPoint wheel_place_{0, 0};  // where the run began
};

}  // namespace varno

#endif  // VARNO_PLOT_VIEW_HISTORY_H_
