/*
 * Owns a chart's bottom and left axes and drives their relabelling. The constructor hands both
 * axes to the chart. Settle gives label_settling three callbacks: one reads the current plot area,
 * one applies a fresh view to both axes, relabels them and lays the chart out again when labels
 * changed, and one reports whether an axis truncated a label.
 */
#include "window/chart_axes.h"

#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsLayout>

#include "plot/label_settling.h"

namespace varno {

ChartAxes::ChartAxes(QChart* chart) : chart_(chart) {
  chart_->addAxis(bottom_.Shown(), Qt::AlignBottom);
  chart_->addAxis(left_.Shown(), Qt::AlignLeft);
}

void ChartAxes::SetFont(const QFont& font) {
  bottom_.SetFont(font);
  left_.SetFont(font);
}

PlotView ChartAxes::Shown() const {
  return {bottom_.Automatic,
          left_.Automatic,
          {bottom_.Minimum(), bottom_.Maximum()},
          {left_.Minimum(), left_.Maximum()}};
}

void ChartAxes::Settle(const std::function<PlotView()>& view) {
  const auto plot_area = [this] {
    const QRectF r = chart_->plotArea();
    return PlotArea{r.left(), r.top(), r.width(), r.height()};
  };
  SettleLabels({plot_area,
                [this, &view](const PlotArea& plot, double time_room, double value_room) {
                  const PlotView shown = view();
                  bottom_.Automatic = shown.x_automatic;
                  left_.Automatic = shown.y_automatic;
                  bottom_.SetMinMax(shown.x.lo, shown.x.hi);
                  left_.SetMinMax(shown.y.lo, shown.y.hi);
                  const bool time = bottom_.Relabel(plot.width, false, time_room);
                  // Left is relabelled before the || tests the time result, so neither relabel is
                  // skipped by short-circuiting.
                  if (left_.Relabel(plot.height, true, value_room) || time) {
                    chart_->layout()->activate();
                  }
                },
                [this](bool value) { return (value ? left_ : bottom_).LabelsTruncated(); }});
}

}  // namespace varno
