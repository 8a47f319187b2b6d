// A line series of the chart: a title, a colour, whether it takes part
// (drawn and listed in the legend), and its own copy of its points, X and Y
// in double precision, held in ascending X. Adding a point only appends to
// the series' own arrays; what is drawn (a per-pixel envelope of the points)
// is worked out by the chart when it is shown, resized or zoomed.
#ifndef VARNO_APP_LINE_SERIES_H_
#define VARNO_APP_LINE_SERIES_H_

#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/tcolor.h"
#include "plot/min_max_summary.h"

QT_BEGIN_NAMESPACE
class QLineSeries;
QT_END_NAMESPACE

namespace varno {

class TChart;

class TLineSeries {
 public:
  // A new series becomes the last of `chart`'s series, which owns it.
  explicit TLineSeries(TChart* chart);
  ~TLineSeries();
  TLineSeries(const TLineSeries&) = delete;
  TLineSeries& operator=(const TLineSeries&) = delete;

  TChart* ParentChart() const { return chart_; }

  QString Title() const;
  void SetTitle(const QString& title);
  // clTeeColor until one is set; the chart then picks one from its palette.
  TColor SeriesColor() const { return color_; }
  void SetSeriesColor(TColor color);
  bool Active() const { return active_; }
  void SetActive(bool active);
  // Whether an active series is drawn. A hidden one (the user clicked its
  // legend entry) keeps its greyed entry and leaves the axis ranges.
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);

  // Removes every point.
  void Clear();
  // Makes room for `count` points in all, so that adding them moves nothing.
  void Reserve(std::size_t count);
  // Adds the point (x, y) in X order (after points with equal X) and returns
  // its index. An empty label stores no label; clTeeColor stores no colour.
  int AddXY(double x, double y, const QString& label = QString(), TColor color = clTeeColor) {
    if (x_.empty() || x >= x_.back()) {
      if (label.isEmpty() && color == clTeeColor && labels_.empty() && colors_.empty()) {
        x_.push_back(x);
        y_.push_back(y);
        Changed();
        return static_cast<int>(x_.size() - 1);
      }
    }
    return InsertXY(x, y, label, color);
  }

  int Count() const { return static_cast<int>(x_.size()); }
  const std::vector<double>& XValues() const { return x_; }
  const std::vector<double>& YValues() const { return y_; }
  // The label and colour of point `index` (empty, clTeeColor when none).
  QString Label(int index) const;
  TColor ValueColor(int index) const;

  // The extents of the points; false when there are none.
  bool Extents(double& x_min, double& x_max, double& y_min, double& y_max);
  // Where the smallest and the largest Y of points first..last lie (both
  // included, last < Count()), from the summary: no walk over the points.
  Extremes ExtremesBetween(std::size_t first, std::size_t last);

  // What the chart draws: the envelope of the points over [x_lo, x_hi] for
  // `columns` pixel columns. Cheap when nothing changed since the last call.
  void ShowRange(double x_lo, double x_hi, int columns);
  QLineSeries* Shown() const { return shown_; }

  // What the chart tells its series. Redraw: the next ShowRange draws anew,
  // whatever it drew before (the shown series was taken off and put back).
  // SetOnScreen: whether a change of the points asks the chart for a refresh.
  void Redraw() { drawn_.columns = -1; }
  void SetOnScreen(bool on_screen) { notify_chart_ = on_screen; }

 private:
  int InsertXY(double x, double y, const QString& label, TColor color);
  void Changed() {
    ++version_;
    if (notify_chart_) NotifyChart();
  }
  void NotifyChart();
  const MinMaxSummary& Summary();

  TChart* chart_;
  QLineSeries* shown_;  // owned here while detached, by the chart's view while attached
  TColor color_ = clTeeColor;
  bool active_ = true;
  bool visible_ = true;
  bool notify_chart_ = false;  // the chart is on screen

  std::vector<double> x_;
  std::vector<double> y_;
  std::vector<QString> labels_;  // empty until a point has a label
  std::vector<TColor> colors_;   // empty until a point has a colour

  std::uint64_t version_ = 0;
  MinMaxSummary summary_;
  std::uint64_t summary_version_ = ~std::uint64_t{0};
  struct Drawn {
    double x_lo, x_hi;
    int columns;
    std::uint64_t version;
    bool visible;
    bool operator==(const Drawn&) const = default;
  };
  Drawn drawn_{0, 0, -1, ~std::uint64_t{0}, true};
};

}  // namespace varno

#endif  // VARNO_APP_LINE_SERIES_H_
