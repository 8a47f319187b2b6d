// A line series of the chart: a title, a colour, whether it takes part
// (drawn and listed in the legend), and its points, X and Y in double
// precision, held in ascending X: either its own copy, or a column of
// floats another holds (ReadColumn), read in place. Adding a point only
// appends to the series' own arrays; what is drawn (a per-pixel envelope of
// the points) is worked out by the chart when it is shown, resized or zoomed.
//
// The copy is compact without losing a bit: while every X is the first X
// plus its index (hours 1, 2, 3, ...) no X is stored, only the first and
// the count; while every Y is a single-precision value widened (the double
// comes back from float unchanged) the Y values are stored as floats. The
// first point that does not fit (another X, an insertion before the end, a
// Y that is no float) turns that column into doubles for good, until Clear.
#ifndef VARNO_WINDOW_LINE_SERIES_H_
#define VARNO_WINDOW_LINE_SERIES_H_

#include <QString>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "plot/min_max_summary.h"
#include "plot/value_column.h"
#include "window/tcolor.h"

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

  // Removes every point and gives back their memory; the series starts
  // compact again.
  void Clear();
  // Makes room for `count` points in all, so that adding them moves nothing
  // (one allocation: the floats while the series is compact).
  void Reserve(std::size_t count);
  // Adds the point (x, y) in X order (after points with equal X) and returns
  // its index. An empty label stores no label; clTeeColor stores no colour.
  //
  // Threads: while the series is off screen (SetOnScreen(false), which is
  // how the chart leaves it until it is first shown), adding a point touches
  // only this series' own arrays, so another thread may add points as long
  // as nothing else uses the series meanwhile. On screen, adding a point
  // also asks the chart for a refresh, which the window's thread alone may
  // do; a debug build stops with "points added off the window's thread"
  // when that rule is broken (NotifyChart).
  int AddXY(double x, double y, const QString& label = QString(), TColor color = clTeeColor) {
    // The common case inline: the next consecutive X and a float Y,
    // appended to a compact series without labels or colours.
    if (append_compact_ && label.isEmpty() && color == clTeeColor) {
      const float y_float = static_cast<float>(y);
      if (SameBits(x, Steps{x_first_}[count_]) && SameBits(static_cast<double>(y_float), y)) {
        y_floats_.push_back(y_float);
        ++count_;
        Changed();
        return static_cast<int>(count_ - 1);
      }
    }
    return AddPoint(x, y, label, color);
  }

  // Makes the points `count` ones at X x_first, x_first + 1, ... whose Y
  // values are the floats values[0], values[stride], values[2 * stride], ...,
  // read where they are: no copy is made. Those floats must stay in place
  // and unchanged while the series reads them, that is until Clear, the
  // next ReadColumn, or the first point added (which copies the points
  // into the series' own arrays first). x_first as AddXY would store it
  // compactly: finite, not -0.0.
  void ReadColumn(double x_first, const float* values, std::size_t stride, std::size_t count);
  // Whether the Y values are read in place (ReadColumn).
  bool ReadsInPlace() const { return reads_in_place_; }

  int Count() const { return static_cast<int>(count_); }
  // Point i's X and Y, exactly as given, i < Count().
  double X(std::size_t i) const { return steps_ ? Steps{x_first_}[i] : x_doubles_[i]; }
  double Y(std::size_t i) const {
    if (reads_in_place_) return in_place_[i];
    return floats_ ? static_cast<double>(y_floats_[i]) : y_doubles_[i];
  }
  // All X or all Y values, as a view valid until the points change.
  ValueColumn XValues() const {
    return steps_ ? ValueColumn::Consecutive(x_first_, count_) : ValueColumn(x_doubles_);
  }
  ValueColumn YValues() const {
    if (reads_in_place_) return in_place_;
    return floats_ ? ValueColumn(y_floats_) : ValueColumn(y_doubles_);
  }
  // Whether the X values are held as first and count only, the Y values as
  // floats (or read in place); and the bytes the series' own copy of the
  // points takes (the storage, not the summary; none when read in place).
  bool CompactX() const { return steps_; }
  bool CompactY() const { return floats_; }
  std::size_t PointBytes() const;
  // The bytes of the min/max summary behind the extents and the envelope
  // (built on first use after a change).
  std::size_t SummaryBytes() const { return summary_.Bytes(); }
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
  static bool SameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
  }
  // Any point: appended or inserted, the columns turned into doubles where
  // the point does not fit their compact form.
  int AddPoint(double x, double y, const QString& label, TColor color);
  void ExpandX();
  void ExpandY();
  // Copies the points read in place into the series' own floats.
  void CopyInPlace();
  void Changed() {
    ++version_;
    if (notify_chart_) NotifyChart();
  }
  // Asks the chart for a refresh; checks, in a debug build, that it runs on
  // the chart's thread (see AddXY).
  void NotifyChart();
  const MinMaxSummary& Summary();

  TChart* chart_;
  QLineSeries* shown_;  // owned here while detached, by the chart's view while attached
  TColor color_ = clTeeColor;
  bool active_ = true;
  bool visible_ = true;
  // The chart is on screen. Set by the chart's Refresh on the window's
  // thread; read unguarded by whichever thread adds points (see AddXY), so
  // it must not change while another thread adds.
  bool notify_chart_ = false;

  std::size_t count_ = 0;
  // Both columns compact, at least one point, no labels, no colours: a
  // plain point may be appended inline.
  bool append_compact_ = false;
  // X: x_first_ + i while steps_, else x_doubles_.
  bool steps_ = true;
  double x_first_ = 0;
  std::vector<double> x_doubles_;
  // Y: y_floats_ while floats_, else y_doubles_.
  bool floats_ = true;
  std::vector<float> y_floats_;
  std::vector<double> y_doubles_;
  // Y read in place instead (ReadColumn): floats_ is then true and
  // y_floats_ empty.
  bool reads_in_place_ = false;
  ValueColumn in_place_;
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

#endif  // VARNO_WINDOW_LINE_SERIES_H_
