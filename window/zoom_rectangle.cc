/*
 * A dotted, unfilled rectangle item that Follow shows or hides from the corners of the
 * controller's zoom drag.
 */
#include "window/zoom_rectangle.h"

#include <QColor>
#include <QPen>

#include "plot/chart_design.h"

namespace varno {

ZoomRectangle::ZoomRectangle() {
  const Rgb& c = kZoomRectangleColor;
  setPen(QPen(QColor(c.red, c.green, c.blue), kZoomRectangleWidth, Qt::DotLine));
  setBrush(Qt::NoBrush);
  setZValue(1e6);
  setVisible(false);
}

void ZoomRectangle::Follow(const ChartController& controller) {
  PixelPoint a, b;
  setVisible(controller.ZoomRectangle(a, b));
  // normalized gives a positive size whichever way the drag runs.
  if (isVisible()) setRect(QRectF(QPointF(a.x, a.y), QPointF(b.x, b.y)).normalized());
}

}  // namespace varno
