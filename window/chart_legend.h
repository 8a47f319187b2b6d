// The legend's entries, one per active series in series order: a click on
// one hides or shows its series, a hidden one is greyed, and where each
// entry is on the chart (for its tip and for assistive technology).
#ifndef VARNO_WINDOW_CHART_LEGEND_H_
#define VARNO_WINDOW_CHART_LEGEND_H_

#include <QRectF>
#include <memory>
#include <vector>

#include "window/line_series.h"

QT_BEGIN_NAMESPACE
class QChart;
class QObject;
QT_END_NAMESPACE

namespace varno {

using SeriesList = std::vector<std::unique_ptr<TLineSeries>>;

// Makes the entries the chart has just made for `series` hide or show
// their series when clicked (`context` owns the connections), then looks.
void ConnectLegend(QChart* chart, QObject* context, const SeriesList& series);
// Each entry in its series' colour, greyed while its series is hidden.
void ApplyLegendLook(QChart* chart, const SeriesList& series);
// The entry of `series` in chart pixels; empty when it is not listed.
QRectF LegendEntryRect(const QChart* chart, const TLineSeries* series);

}  // namespace varno

#endif  // VARNO_WINDOW_CHART_LEGEND_H_
