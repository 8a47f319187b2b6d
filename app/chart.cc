/*
 * Wraps a chart view with a bottom and a left axis, the line series it owns and a drag-to-zoom
 * rectangle. Changes reported by series (points, colour, active state) and by the widget (show,
 * resize, plot-area moves) all lead to Refresh, either directly or through ScheduleRefresh, which
 * keeps at most one queued call. Refresh recomputes the automatic axis ranges from the active
 * series' extents and relabels both axes until the plot area stops moving. It then has each active
 * series draw its envelope for the bottom range at the plot's device-pixel width. Zooming makes
 * both axes manual, and undoing makes them automatic again.
 */
#include "app/chart.h"

#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsRectItem>
#include <QLegend>
#include <QLineSeries>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <limits>

namespace varno {

namespace {

// An automatic range over a single value would have no length; it is
// widened by one on each side.
void WidenEmptyRange(double& lo, double& hi) {
  // Only an exact match is widened: 5..5 becomes 4..6, while 5..5.0001 is kept as it is.
  if (lo == hi) {
    lo -= 1;
    hi += 1;
  }
}

}  // namespace

// chart_ is the QChart handed to the base view. Both axes are added here, before any series
// exists, so SeriesActiveChanged can always attach series to them.
TChart::TChart(QWidget* parent) : QChartView(new QChart, parent), chart_(chart()) {
  chart_->setBackgroundRoundness(0);
  chart_->setMargins(QMargins(4, 4, 4, 4));
  chart_->layout()->setContentsMargins(0, 0, 0, 0);
  chart_->setTitleBrush(QBrush(Qt::black));
  chart_->legend()->setAlignment(Qt::AlignRight);
  chart_->legend()->setLabelColor(Qt::black);
  chart_->legend()->setVisible(true);
  chart_->addAxis(bottom_.Shown(), Qt::AlignBottom);
  chart_->addAxis(left_.Shown(), Qt::AlignLeft);
  setRenderHint(QPainter::Antialiasing, false);
  setRubberBand(QChartView::NoRubberBand);

  // The rectangle lives in the view's scene with a very high z value so it draws over the plot,
  // and stays hidden until the mouse moves during a drag.
  zoom_rect_ = new QGraphicsRectItem;
  zoom_rect_->setPen(QPen(QColor(255, 0, 0), 2, Qt::DotLine));
  zoom_rect_->setBrush(Qt::NoBrush);
  zoom_rect_->setZValue(1e6);
  zoom_rect_->setVisible(false);
  scene()->addItem(zoom_rect_);

  // The plot area also moves when the legend or a title changes size.
  connect(chart_, &QChart::plotAreaChanged, this, [this](const QRectF& plot) {
    // Skipped while Refresh runs, because its relabelling moves the plot itself, and when the area
    // equals the one last refreshed, so a settled layout does not trigger another refresh.
    if (!refreshing_ && isVisible() && plot != refreshed_plot_) ScheduleRefresh();
  });
}

// Clearing in the body runs each series' destructor while chart_, the axes and the base view still
// exist.
TChart::~TChart() {
  // Series first: each takes its shown series back from the chart.
  series_.clear();
}

void TChart::SetTitle(const QString& title) { chart_->setTitle(title); }

QString TChart::Title() const { return chart_->title(); }

// setFont covers the view widget only; the chart title, legend and axis labels keep fonts of their
// own and are set one by one.
void TChart::SetChartFont(const QFont& font) {
  setFont(font);
  chart_->setTitleFont(font);
  chart_->legend()->setFont(font);
  bottom_.SetFont(font);
  left_.SetFont(font);
}

// Takes ownership of the raw pointer; SeriesActiveChanged then puts the new series, active by
// default, on the chart in its place.
void TChart::AdoptSeries(TLineSeries* series) {
  series_.emplace_back(series);
  SeriesActiveChanged();
}

// Removes the series only while it is attached to this chart, so this does nothing for an inactive
// or already removed series.
void TChart::ReleaseShown(TLineSeries* series) {
  QLineSeries* shown = series->Shown();
  if (shown->chart() == chart_) chart_->removeSeries(shown);
}

// The series colour replaces the pen colour only when it is not clTeeColor; otherwise the pen
// keeps its colour. A cosmetic width of 1 keeps lines one pixel wide whatever the scene transform.
void TChart::SeriesStyleChanged(TLineSeries* series) {
  QLineSeries* shown = series->Shown();
  QPen pen = shown->pen();
  if (series->SeriesColor() != clTeeColor) pen.setColor(ToQColor(series->SeriesColor()));
  pen.setWidth(1);
  pen.setCosmetic(true);
  shown->setPen(pen);
}

void TChart::SeriesActiveChanged() {
  // The chart lists its series in the order it got them; to keep the series
  // order, every shown series is taken off and the active ones put back.
  for (const auto& series : series_) ReleaseShown(series.get());
  for (const auto& series : series_) {
    if (!series->Active()) continue;
    QLineSeries* shown = series->Shown();
    chart_->addSeries(shown);
    shown->attachAxis(bottom_.Shown());
    shown->attachAxis(left_.Shown());
    SeriesStyleChanged(series.get());
    series->Redraw();  // at the next refresh
  }
  // A hidden chart is brought up to date by showEvent instead.
  if (isVisible()) ScheduleRefresh();
}

// Collapses a burst of point changes, such as many AddXY calls, into one Refresh after control
// returns to the event loop. A direct Refresh in between clears the flag, so the queued call then
// does nothing.
void TChart::ScheduleRefresh() {
  if (refresh_pending_) return;
  refresh_pending_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (refresh_pending_) Refresh();
      },
      Qt::QueuedConnection);
}

// Extents are gathered from the active series only, and a series without points is left out. An
// axis that is not automatic keeps its range.
void TChart::ApplyAutomaticRanges(const QRectF& plot) {
  if (!bottom_.Automatic && !left_.Automatic) return;
  double x_min = std::numeric_limits<double>::infinity();
  double x_max = -x_min;
  double y_min = x_min;
  double y_max = -x_min;
  for (const auto& series : series_) {
    double a, b, c, d;
    if (!series->Active() || !series->Extents(a, b, c, d)) continue;
    x_min = std::min(x_min, a);
    x_max = std::max(x_max, b);
    y_min = std::min(y_min, c);
    y_max = std::max(y_max, d);
  }
  if (x_min > x_max) {  // no points at all
    x_min = y_min = 0;
    x_max = y_max = 1;
  }
  WidenEmptyRange(x_min, x_max);
  WidenEmptyRange(y_min, y_max);
  // MaximumOffset pixels stay free above (right of) the largest value: the
  // maximum m solves (m - max) / (m - min) * length = offset.
  const auto offset = [](const TChartAxis& axis, double lo, double hi, double length) {
    // Example: min 0, max 100, length 400, offset 40 gives m = 40000 / 360 = 111.1, so 100 lands
    // 40 pixels short of the end. A plot no longer than the offset keeps hi.
    if (axis.MaximumOffset <= 0 || length <= axis.MaximumOffset) return hi;
    return (hi * length - axis.MaximumOffset * lo) / (length - axis.MaximumOffset);
  };
  if (bottom_.Automatic) bottom_.SetMinMax(x_min, offset(bottom_, x_min, x_max, plot.width()));
  if (left_.Automatic) left_.SetMinMax(y_min, offset(left_, y_min, y_max, plot.height()));
}

// Cancels any queued refresh, since this call covers it. refreshing_ stops re-entry through layout
// activation or the plotAreaChanged handler.
void TChart::Refresh() {
  refresh_pending_ = false;
  if (refreshing_) return;
  refreshing_ = true;
  // Series ask for a refresh on point changes only while the chart is visible.
  for (const auto& series : series_) series->SetOnScreen(isVisible());
  // Labels take room from the plot and the plot's size decides the labels
  // (and the offset above the largest value); a few rounds settle it. Should
  // the view still have to shorten a label, that axis gets sparser labels.
  double bottom_room = 1.0;
  double left_room = 1.0;
  // A round whose relabelling moved the plot is repeated without growing the room. Each round that
  // ends with truncated labels multiplies that axis's room by 1.5, giving 2.25 after two rounds.
  // After eight rounds the last labels stand.
  for (int round = 0; round < 8; ++round) {
    const QRectF plot = chart_->plotArea();
    ApplyAutomaticRanges(plot);
    bool relabelled = bottom_.Relabel(plot.width(), false, bottom_room);
    relabelled = left_.Relabel(plot.height(), true, left_room) || relabelled;
    if (relabelled) chart_->layout()->activate();
    if (chart_->plotArea() != plot) continue;
    if (!bottom_.LabelsTruncated() && !left_.LabelsTruncated()) break;
    if (bottom_.LabelsTruncated()) bottom_room *= 1.5;
    if (left_.LabelsTruncated()) left_room *= 1.5;
  }
  const QRectF plot = chart_->plotArea();
  // Columns count device pixels: a 300-pixel plot at ratio 2 gives 600. There is at least one
  // column, even for an empty plot.
  const int columns = std::max(1, static_cast<int>(std::ceil(plot.width() * devicePixelRatioF())));
  for (const auto& series : series_) {
    // Only the bottom range is passed: the envelope selects points by X.
    if (series->Active()) series->ShowRange(bottom_.Minimum(), bottom_.Maximum(), columns);
  }
  // Remembered so the plotAreaChanged handler ignores this settled area.
  refreshed_plot_ = plot;
  refreshing_ = false;
}

void TChart::showEvent(QShowEvent* event) {
  QChartView::showEvent(event);
  Refresh();
}

void TChart::resizeEvent(QResizeEvent* event) {
  QChartView::resizeEvent(event);
  if (isVisible()) Refresh();
}

// Event positions are in viewport coordinates; they are mapped through the scene into the chart
// item's coordinates, where plotArea is given. toPoint rounds them to whole pixels.
QPointF TChart::ToChart(const QPointF& viewport_position) const {
  return chart_->mapFromScene(mapToScene(viewport_position.toPoint()));
}

// Pixel edges map linearly onto the current ranges, with Y inverted. Example: plot top 0, height
// 200, Y range 0..10, rectangle from 50 to 150 gives 2.5..7.5.
void TChart::ZoomRect(const QRectF& pixels) {
  const QRectF plot = chart_->plotArea();
  // Normalized so a rectangle dragged in any direction has a positive width and height.
  const QRectF r = pixels.normalized() & plot;
  if (r.isEmpty() || plot.isEmpty()) return;
  const double x_lo = bottom_.Minimum();
  const double x_span = bottom_.Maximum() - x_lo;
  const double y_hi = left_.Maximum();
  const double y_span = y_hi - left_.Minimum();
  // The current ranges are read before the axes turn manual, so each further zoom narrows the
  // range already shown.
  bottom_.Automatic = false;
  left_.Automatic = false;
  bottom_.SetMinMax(x_lo + (r.left() - plot.left()) / plot.width() * x_span,
                    x_lo + (r.right() - plot.left()) / plot.width() * x_span);
  left_.SetMinMax(y_hi - (r.bottom() - plot.top()) / plot.height() * y_span,
                  y_hi - (r.top() - plot.top()) / plot.height() * y_span);
  Refresh();
}

void TChart::UndoZoom() {
  bottom_.Automatic = true;
  left_.Automatic = true;
  Refresh();
}

// Only a left press inside the plot starts a drag; any other press goes to the base view.
void TChart::mousePressEvent(QMouseEvent* event) {
  const QPointF at = ToChart(event->position());
  if (event->button() == Qt::LeftButton && chart_->plotArea().contains(at)) {
    dragging_ = true;
    drag_start_ = at;
    zoom_rect_->setRect(QRectF(at, at));
    event->accept();
    return;
  }
  QChartView::mousePressEvent(event);
}

void TChart::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_) {
    zoom_rect_->setRect(QRectF(drag_start_, ToChart(event->position())).normalized());
    zoom_rect_->setVisible(true);
    event->accept();
    return;
  }
  QChartView::mouseMoveEvent(event);
}

void TChart::mouseReleaseEvent(QMouseEvent* event) {
  if (dragging_ && event->button() == Qt::LeftButton) {
    dragging_ = false;
    zoom_rect_->setVisible(false);
    const QPointF end = ToChart(event->position());
    const double across = end.x() - drag_start_.x();
    const double upright = end.y() - drag_start_.y();
    // Both moves must exceed the minimum, otherwise the rectangle is just hidden. The sign of the
    // horizontal move alone chooses between zooming and undoing.
    if (std::fabs(across) > kZoomMinimumPixels && std::fabs(upright) > kZoomMinimumPixels) {
      if (across > 0) {
        ZoomRect(QRectF(drag_start_, end));
      } else {
        UndoZoom();
      }
    }
    event->accept();
    return;
  }
  QChartView::mouseReleaseEvent(event);
}

}  // namespace varno
