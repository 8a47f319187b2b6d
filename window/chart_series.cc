/*
 * Keeps the chart's attached shown series in step with the owned list. Adopt appends a series and
 * calls Reattach, which takes every shown series off the chart and puts the active ones back in
 * list order. Each one re-added is restyled, and the legend is reconnected. AsRead and ShowRange
 * hand the same list to the readers and to drawing.
 */
#include "window/chart_series.h"

#include <QChart>
#include <QLineSeries>
#include <QPen>

namespace varno {

void ChartSeries::Adopt(TLineSeries* series) {
  series_.emplace_back(series);
  Reattach();
}

void ChartSeries::Release(TLineSeries* series) {
  QLineSeries* shown = series->Shown();
  // Does nothing for a series that is not on this chart, so Reattach can release every series,
  // inactive ones included.
  if (shown->chart() == chart_) chart_->removeSeries(shown);
}

void ChartSeries::Restyle(TLineSeries* series) {
  QLineSeries* shown = series->Shown();
  QPen pen = shown->pen();
  // clTeeColor keeps the pen's current colour.
  if (series->SeriesColor() != clTeeColor) pen.setColor(ToQColor(series->SeriesColor()));
  pen.setWidth(1);
  // A cosmetic pen stays 1 device pixel wide at any zoom or painter scale.
  pen.setCosmetic(true);
  shown->setPen(pen);
  Relook();
}

void ChartSeries::Reattach() {
  // The chart lists its series in the order it got them; to keep the series
  // order, every shown series is taken off and the active ones put back.
  for (const auto& series : series_) Release(series.get());
  for (const auto& series : series_) {
    if (!series->Active()) continue;
    QLineSeries* shown = series->Shown();
    chart_->addSeries(shown);
    shown->attachAxis(time_);
    shown->attachAxis(value_);
    Restyle(series.get());
    series->Redraw();  // at the next refresh
  }
  ConnectLegend(chart_, context_, series_);
}

void ChartSeries::Relook() { ApplyLegendLook(chart_, series_); }

std::vector<ReadoutSeries> ChartSeries::AsRead() const {
  std::vector<ReadoutSeries> series;
  series.reserve(series_.size());
  for (const auto& own : series_) {
    TLineSeries* s = own.get();
    series.push_back(
        {s->Active() && s->Visible(), s->XValues(), s->YValues(),
         [s](std::size_t first, std::size_t last) { return s->ExtremesBetween(first, last); }});
  }
  return series;
}

void ChartSeries::SetOnScreen(bool on_screen) {
  for (const auto& series : series_) series->SetOnScreen(on_screen);
}

void ChartSeries::ShowRange(double lo, double hi, int columns) {
  for (const auto& series : series_) {
    if (series->Active()) series->ShowRange(lo, hi, columns);
  }
}

}  // namespace varno
