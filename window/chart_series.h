// The chart's series: owned in the order they were added, and their shown
// series on the chart, the active ones attached in that order (which is
// the legend's) to both axes, drawn 1 px wide in their colour, their
// legend entries clickable and greyed while hidden. What the controller and
// the read-out read of them, and what each draws for the view, come from
// here too.
#ifndef VARNO_WINDOW_CHART_SERIES_H_
#define VARNO_WINDOW_CHART_SERIES_H_

#include <cstddef>
#include <vector>

#include "plot/readout_rows.h"
#include "window/chart_legend.h"
#include "window/line_series.h"

QT_BEGIN_NAMESPACE
class QAbstractAxis;
class QChart;
class QObject;
QT_END_NAMESPACE

namespace varno {

class ChartSeries {
 public:
  // `context` owns the legend's connections; `chart` and the axes outlive
  // the series.
  ChartSeries(QChart* chart, QObject* context, QAbstractAxis* time, QAbstractAxis* value)
      : chart_(chart), context_(context), time_(time), value_(value) {}
  ChartSeries(const ChartSeries&) = delete;
  ChartSeries& operator=(const ChartSeries&) = delete;

  int Count() const { return static_cast<int>(series_.size()); }
  TLineSeries* At(int index) const { return series_.at(static_cast<std::size_t>(index)).get(); }
  const SeriesList& All() const { return series_; }
  // Deletes every series; each takes its shown series off the chart.
  void Clear() { series_.clear(); }

  // A new series, owned from now on, listed last.
  void Adopt(TLineSeries* series);
  // The shown series of `series` off the chart.
  void Release(TLineSeries* series);
  // `series`' pen and legend entry in its colour now.
  void Restyle(TLineSeries* series);
  // The active series on the chart again, in series order; each draws anew.
  void Reattach();
  // The legend entries greyed or not as their series are hidden or shown.
  void Relook();

  // The series as the controller and the read-out read them, in order.
  std::vector<ReadoutSeries> AsRead() const;
  // Whether the chart is on screen (a change of points asks for a refresh).
  void SetOnScreen(bool on_screen);
  // Each active series draws [lo, hi] over `columns` pixel columns.
  void ShowRange(double lo, double hi, int columns);

 private:
  QChart* chart_;
  QObject* context_;
  QAbstractAxis* time_;
  QAbstractAxis* value_;
  SeriesList series_;
};

}  // namespace varno

#endif  // VARNO_WINDOW_CHART_SERIES_H_
