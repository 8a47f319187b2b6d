#include "window/chart_picture.h"

#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLineSeries>
#include <QList>
#include <QPainter>
#include <QPen>
#include <vector>

#include "plot/polyline_clip.h"
#include "window/chart.h"

namespace varno {

namespace {

// The active shown curves as polylines in chart pixels, cut to the plot.
void DrawCurvesCut(TChart& chart, QPainter* painter, const std::vector<QList<QPointF>>& curves) {
  const PlotTransform t = chart.Transform();
  if (t.area.Empty() || !(t.x.Span() > 0) || !(t.y.Span() > 0)) return;
  const PixelRect clip{t.area.left, t.area.top, t.area.Right(), t.area.Bottom()};
  std::size_t k = 0;
  for (int i = 0; i < chart.SeriesCount(); ++i) {
    const TLineSeries* series = chart.Series(i);
    if (!series->Active()) continue;
    const QList<QPointF>& curve = curves[k++];
    if (!series->Visible()) continue;
    std::vector<PixelPoint> pixels;
    pixels.reserve(static_cast<std::size_t>(curve.size()));
    for (const QPointF& p : curve) pixels.push_back({t.PixelX(p.x()), t.PixelY(p.y())});
    // The width the screen draws, one pixel; joined, not capped segment by
    // segment, so that no joint is drawn twice over.
    painter->setPen(
        QPen(series->Shown()->pen().color(), 1, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    for (const std::vector<PixelPoint>& piece : ClipPolyline(pixels, clip)) {
      QList<QPointF> line;
      line.reserve(static_cast<qsizetype>(piece.size()));
      for (const PixelPoint& p : piece) line.append(QPointF(p.x, p.y));
      painter->drawPolyline(line.constData(), static_cast<int>(line.size()));
    }
  }
}

}  // namespace

void RenderChart(TChart& chart, QPainter* painter, const QRectF& target) {
  const TChart::ScreenOnly shown = chart.HideScreenOnly();
  chart.render(painter, target, chart.viewport()->rect(), Qt::IgnoreAspectRatio);
  chart.RestoreScreenOnly(shown);
}

void RenderChartAt(TChart& chart, QPainter* painter, const QRectF& target, const QSizeF& layout,
                   double columns_per_pixel, bool own_curves) {
  const TChart::ScreenOnly screen_only = chart.HideScreenOnly();
  QChart* const shown_chart = chart.chart();
  // Laid out for the picture and back again before the window can paint:
  // the screen never shows the picture's layout.
  const QSizeF shown = shown_chart->size();
  chart.SetPictureColumns(columns_per_pixel);
  shown_chart->resize(layout);
  shown_chart->layout()->activate();
  chart.Refresh();
  std::vector<QList<QPointF>> curves;
  if (own_curves) {
    // The toolkit's curves leave the picture (emptied, not hidden: a hidden
    // series would leave the legend too) and come back after it.
    for (int i = 0; i < chart.SeriesCount(); ++i) {
      if (!chart.Series(i)->Active()) continue;
      curves.push_back(chart.Series(i)->Shown()->points());
      chart.Series(i)->Shown()->clear();
    }
  }
  chart.scene()->render(painter, target, QRectF(shown_chart->scenePos(), layout),
                        Qt::IgnoreAspectRatio);
  if (own_curves) {
    painter->save();
    painter->translate(target.topLeft());
    painter->scale(target.width() / layout.width(), target.height() / layout.height());
    DrawCurvesCut(chart, painter, curves);
    painter->restore();
    std::size_t k = 0;
    for (int i = 0; i < chart.SeriesCount(); ++i) {
      if (chart.Series(i)->Active()) chart.Series(i)->Shown()->replace(curves[k++]);
    }
  }
  chart.SetPictureColumns(0);
  shown_chart->resize(shown);
  shown_chart->layout()->activate();
  chart.Refresh();
  chart.RestoreScreenOnly(screen_only);
}

}  // namespace varno
