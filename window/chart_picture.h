// The chart drawn for a picture rather than the screen: as shown (size,
// zoom, hidden series) but without the read-out and the zoom rectangle,
// which are for the screen only. The pictures copied and saved are made
// with these (window/chart_export.h, window/image_export.h).
#ifndef VARNO_WINDOW_CHART_PICTURE_H_
#define VARNO_WINDOW_CHART_PICTURE_H_

#include <QRectF>
#include <QSizeF>

QT_BEGIN_NAMESPACE
class QPainter;
QT_END_NAMESPACE

namespace varno {

class TChart;

// The chart as shown onto `painter`, filling `target`.
void RenderChart(TChart& chart, QPainter* painter, const QRectF& target);

// As RenderChart, with the chart laid out at `layout` pixels instead of its
// size on screen (axes, labels and the curves' envelope worked out anew for
// it, and put back before this returns) and its curves at
// `columns_per_pixel` envelope columns to a layout pixel. With `own_curves`
// the curves are drawn here rather than by the toolkit: cut to the plot, 1
// layout pixel wide, for pictures that keep no clip (SVG).
void RenderChartAt(TChart& chart, QPainter* painter, const QRectF& target, const QSizeF& layout,
                   double columns_per_pixel, bool own_curves);

}  // namespace varno

#endif  // VARNO_WINDOW_CHART_PICTURE_H_
