// The chart's two axes as one view: the time axis at the bottom and the
// value axis on the left, attached to the chart, showing the view they are
// given and labelled until the labels settle for the plot they leave
// (plot/label_settling.h).
#ifndef VARNO_WINDOW_CHART_AXES_H_
#define VARNO_WINDOW_CHART_AXES_H_

#include <functional>

#include "plot/plot_view.h"
#include "window/chart_axis.h"

QT_BEGIN_NAMESPACE
class QChart;
class QFont;
QT_END_NAMESPACE

namespace varno {

class ChartAxes {
 public:
  // Both axes on `chart`, which takes them over.
  explicit ChartAxes(QChart* chart);

  TChartAxis& Bottom() { return bottom_; }
  TChartAxis& Left() { return left_; }
  const TChartAxis& Bottom() const { return bottom_; }
  const TChartAxis& Left() const { return left_; }
  void SetFont(const QFont& font);

  // The view they show now.
  PlotView Shown() const;
  // Round by round, `view` (for the plot now) shown and labelled, the
  // chart laid out again while the labels change, until they settle.
  void Settle(const std::function<PlotView()>& view);

 private:
  QChart* chart_;
  TChartAxis bottom_;
  TChartAxis left_;
};

}  // namespace varno

#endif  // VARNO_WINDOW_CHART_AXES_H_
