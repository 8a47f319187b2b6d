// The chart: a two-dimensional line chart with a title, a bottom and a left
// axis, a legend on the right listing the active series in series order, and
// the mouse zoom (a left-button drag to the right zooms into the dragged
// rectangle, one to the left undoes the zoom). Series are added by creating
// them with the chart as their parent; the chart owns them.
#ifndef VARNO_APP_CHART_H_
#define VARNO_APP_CHART_H_

#include <QChartView>
#include <QRectF>
#include <memory>
#include <vector>

#include "app/chart_axis.h"
#include "app/line_series.h"

QT_BEGIN_NAMESPACE
class QChart;
class QGraphicsRectItem;
QT_END_NAMESPACE

namespace varno {

class TChart : public QChartView {
 public:
  explicit TChart(QWidget* parent = nullptr);
  ~TChart() override;

  void SetTitle(const QString& title);
  QString Title() const;
  // The font of every text in the chart: title, axes and legend.
  void SetChartFont(const QFont& font);

  TChartAxis& BottomAxis() { return bottom_; }
  TChartAxis& LeftAxis() { return left_; }
  const TChartAxis& BottomAxis() const { return bottom_; }
  const TChartAxis& LeftAxis() const { return left_; }

  int SeriesCount() const { return static_cast<int>(series_.size()); }
  TLineSeries* Series(int index) const { return series_.at(static_cast<std::size_t>(index)).get(); }

  // A drag must cover more than this many pixels both across and up or
  // down to zoom or to undo the zoom.
  static constexpr int kZoomMinimumPixels = 16;
  // Zooms into a rectangle given in chart pixels (clipped to the plot).
  void ZoomRect(const QRectF& pixels);
  // Back to the automatic ranges of both axes.
  void UndoZoom();
  bool Zoomed() const { return !bottom_.Automatic || !left_.Automatic; }
  // The rectangle shown while the user drags: red, dotted, 2 px wide.
  const QGraphicsRectItem* ZoomRectangle() const { return zoom_rect_; }

  // Brings axis ranges, labels and what the series draw up to date with the
  // points and the size now. Runs by itself when the chart is shown, resized
  // or zoomed, and soon after points change while it is on screen.
  void Refresh();

  // What a series tells its chart (TLineSeries calls these; nothing else
  // needs to). AdoptSeries: a new series, owned by the chart from now on.
  // ReleaseShown: the series is going; its shown series leaves the chart.
  // SeriesStyleChanged: the series' colour changed. SeriesActiveChanged: a
  // series joined or left the drawn ones. SeriesPointsChanged: the points
  // changed while the chart is on screen; a refresh follows soon.
  void AdoptSeries(TLineSeries* series);
  void ReleaseShown(TLineSeries* series);
  void SeriesStyleChanged(TLineSeries* series);
  void SeriesActiveChanged();
  void SeriesPointsChanged() { ScheduleRefresh(); }

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void ScheduleRefresh();

  void ApplyAutomaticRanges(const QRectF& plot);
  QPointF ToChart(const QPointF& viewport_position) const;

  QChart* chart_;
  TChartAxis bottom_;
  TChartAxis left_;
  std::vector<std::unique_ptr<TLineSeries>> series_;
  QGraphicsRectItem* zoom_rect_;
  bool dragging_ = false;
  QPointF drag_start_;
  bool refresh_pending_ = false;
  bool refreshing_ = false;
  QRectF refreshed_plot_;
};

}  // namespace varno

#endif  // VARNO_APP_CHART_H_
