// The rectangle shown while the user drags to zoom: dotted, in the zoom
// rectangle's colour and width (plot/chart_design.h), over everything else
// on the chart, where the controller's drag says.
#ifndef VARNO_WINDOW_ZOOM_RECTANGLE_H_
#define VARNO_WINDOW_ZOOM_RECTANGLE_H_

#include <QGraphicsRectItem>

#include "plot/chart_controller.h"

namespace varno {

class ZoomRectangle : public QGraphicsRectItem {
 public:
  ZoomRectangle();
  // Shown between the drag's corners while one is dragged, else hidden.
  void Follow(const ChartController& controller);
};

}  // namespace varno

#endif  // VARNO_WINDOW_ZOOM_RECTANGLE_H_
