// The chart's behaviour without its toolkit: what the axes show (each
// axis' range, and whether it follows the data), the views Backspace steps
// back through, what the mouse, the wheel, fingers and keys do to them,
// the read-out's place and the keys' cursor, and the transform between
// pixels and data. The window (window/chart.h) and the page (web/page)
// turn their events into these calls and draw what it says.
//
// Steps and history: a zoom (the rectangle, the wheel, + and -, a pinch,
// fitting the value axis) and a return to the full view are steps that
// Backspace takes back one at a time; the notches of the wheel turned at
// one place are one step, and so is one pinch. Pans (the right-button drag,
// the arrows, Shift+wheel, two fingers, the cursor's pages) are no steps,
// and an axis that follows the data does not pan. A time range zoomed or
// stepped out to all the data follows the data again.
#ifndef VARNO_PLOT_CHART_CONTROLLER_H_
#define VARNO_PLOT_CHART_CONTROLLER_H_

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "plot/automatic_range.h"
#include "plot/chart_key_table.h"
#include "plot/drag_gesture.h"
#include "plot/plot_transform.h"
#include "plot/plot_view.h"
#include "plot/readout_rows.h"
#include "plot/touch_gesture.h"
#include "plot/view_history.h"

namespace varno {

// What the controller reads of the series that are shown (active and not
// hidden).
class ChartData {
 public:
  virtual ~ChartData() = default;
  // Their smallest and largest X and Y.
  virtual DataExtents Extents() const = 0;
  // Their smallest and largest Y over the points with x.lo <= X <= x.hi;
  // false when there are none.
  virtual bool ValuesBetween(const ViewRange& x, ViewRange& y) const = 0;
  // The first and the last X of the first of them with points, which the
  // keys' cursor moves over; false when none has points.
  virtual bool CursorHours(ViewRange& hours) const = 0;
};

class ChartController {
 public:
  // `data` outlives the controller. The time axis keeps no pixels free,
  // the value axis kValueAxisMaximumOffset.
  explicit ChartController(const ChartData& data);

  // The plot's rectangle now, in the chart's pixels.
  void SetPlot(const PlotArea& plot) { plot_ = plot; }
  const PlotArea& Plot() const { return plot_; }
  void SetMaximumOffsets(double time, double value);

  // The view now, the automatic axes' ranges worked out for the plot and
  // the shown data now. Zoomed: an axis does not follow the data.
  PlotView View() const;
  bool Zoomed() const { return !x_automatic_ || !y_automatic_; }
  // The ranges that follow the data; every pan and zoom stays inside them.
  void Limits(ViewRange& x, ViewRange& y) const;
  PlotTransform Transform() const;
  std::size_t HistoryDepth() const { return history_.size(); }

  // ---- Steps (each remembered for StepBack) and pans.
  // The rectangle between two places in pixels (cut to the plot) zoomed
  // into, the time axis to no less than kMinimumTimeSpan hours.
  void ZoomRect(PixelPoint a, PixelPoint b);
  // Both axes follow the data again.
  void FullView();
  // The view before the last step; false when there is none.
  bool StepBack();
  // The time axis scaled by `factor` (below 1 zooms in) around time
  // `anchor`; inside a wheel run, no step of its own.
  void ZoomTime(double factor, double anchor);
  // An axis moved by `fraction` of its span.
  void PanTime(double fraction);
  void PanValue(double fraction);
  // The value axis fitted to the shown classes over the hours in view.
  void FitValues();
  // Back to `view` as it was, flags and ranges.
  void SetView(const PlotView& view);

  // ---- The mouse. The replies say what the front end does besides.
  enum class Reply {
    kNotMine,   // the toolkit's own handling (a legend click, a hover)
    kHandled,   // done; draw the view, the rectangle and the read-out anew
    kOpenMenu,  // a right click: the context menu at the pointer
  };
  enum class Button { kLeft, kRight, kOther };
  Reply Press(Button button, PixelPoint at);
  Reply Move(PixelPoint at);
  Reply Release(Button button, PixelPoint at);
  // `notches` turned (positive: away from the user) with the pointer at
  // `at`; `pan` for a sideways wheel or Shift held.
  void Wheel(PixelPoint at, double notches, bool pan);
  // The pointer left the chart.
  void Leave() { pointer_.reset(); }
  // The zoom rectangle, while one is dragged.
  bool ZoomRectangle(PixelPoint& a, PixelPoint& b) const;
  bool Panning() const { return drag_.state() == DragGesture::State::kPan; }
  bool Dragging() const { return !drag_.Idle(); }

  // ---- Fingers (plot/touch_gesture.h): the fingers on the chart after
  // each change. kNotMine: the page's (a one-finger drag scrolls it).
  Reply TouchStart(std::span<const PixelPoint> fingers);
  Reply TouchMove(std::span<const PixelPoint> fingers);
  Reply TouchEnd(std::span<const PixelPoint> fingers);
  // The touch was cancelled: the gesture ends, the view stays.
  void TouchCancel() { touch_.Cancel(); }

  // ---- Keys (plot/chart_key_table.h). Carries out `command`; returns
  // false for a command that is the front end's (FrontEndCommand).
  bool Run(ChartCommand command);
  // The key named `key` pressed: its command carried out, or handed back
  // for the front end to carry out (kNone: not the chart's key).
  ChartCommand Key(std::string_view key, KeyModifiers modifiers);
  // Escape: cancels a drag; else hides the keys' cursor; else the full
  // view.
  void Escape();

  // ---- The read-out: where it reads now, with `columns_per_pixel`
  // device columns to a pixel, and where its label goes; false when none
  // shows (no pointer on the plot and no keys' cursor, a drag, no plot).
  bool ReadoutAt(double columns_per_pixel, ReadoutPlace& place, PixelPoint& label_at);
  // The keys' cursor's hour, while it shows.
  std::optional<double> CursorHour() const { return cursor_; }
  void HideCursor() { cursor_.reset(); }
  // The cursor moved by `hours` and by `pages` of the hours in view (the
  // view following it); the first move shows it at the view's middle.
  void MoveCursor(double hours, double pages);

 private:
  void SetTimeRange(const ViewRange& range);
  void PanAxis(bool time, double fraction);
  void PinchTo(const TouchGesture& touch);

  const ChartData& data_;
  PlotArea plot_;
  double x_offset_ = 0;
  double y_offset_;
  bool x_automatic_ = true, y_automatic_ = true;
  ViewRange x_{0, 1}, y_{0, 1};  // the ranges of the axes that do not follow the data
  ViewHistory history_;
  DragGesture drag_;
  TouchGesture touch_;
  std::optional<PixelPoint> pointer_;   // over the chart, or the last tap
  std::optional<PixelPoint> rect_end_;  // the zoom rectangle's moving corner
  std::optional<double> cursor_;
};

}  // namespace varno

#endif  // VARNO_PLOT_CHART_CONTROLLER_H_
