// The chart: a two-dimensional line chart with a title, a bottom and a left
// axis, a legend on the right listing the active series in series order, and
// the mouse zoom (a left-button drag to the right zooms into the dragged
// rectangle, one to the left undoes the zoom). Series are added by creating
// them with the chart as their parent; the chart owns them.
//
// On top of the zoom, for reading the chart: the read-out under the pointer,
// a right-button drag pans, a right click opens the context menu (copy,
// save, export, reset, fit, series), the wheel zooms the time axis around
// the pointer (Shift+wheel pans it), a click on a legend entry hides or
// shows its series, the pointer on a legend entry shows that class's line
// of the summary, and the keys of plot/chart_key_table.h.
//
// The chart is an adapter: what the gestures and keys do to the view, the
// Backspace history, the keys' cursor and the transform between pixels and
// data are the controller's (plot/chart_controller.h), which the page runs
// too; this class turns Qt's events into its calls and shows what it says.
// The series are kept by window/chart_series.h, the read-out's words by
// window/readout_words.h, the pictures copied and saved by
// window/chart_export.h, the menu by window/chart_menu.h.
#ifndef VARNO_WINDOW_CHART_H_
#define VARNO_WINDOW_CHART_H_

#include <QChartView>
#include <QKeySequence>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "plot/chart_controller.h"
#include "plot/chart_key_table.h"
#include "plot/series_chart_data.h"
#include "window/chart_axes.h"
#include "window/chart_menu.h"
#include "window/chart_series.h"
#include "window/line_series.h"
#include "window/queued_refresh.h"
#include "window/readout_words.h"
#include "window/summary_dialog.h"
#include "window/zoom_rectangle.h"

QT_BEGIN_NAMESPACE
class QChart;
class QGraphicsRectItem;
class QHelpEvent;
class QMenu;
class QPainter;
QT_END_NAMESPACE

namespace varno {

class ChartReadout;
struct ReadoutPlace;

class TChart : public QChartView {
 public:
  explicit TChart(QWidget* parent = nullptr);
  ~TChart() override;

  void SetTitle(const QString& title);
  QString Title() const;
  // The font of every text in the chart: title, axes, legend and read-out.
  void SetChartFont(const QFont& font);

  TChartAxis& BottomAxis() { return axes_.Bottom(); }
  TChartAxis& LeftAxis() { return axes_.Left(); }
  const TChartAxis& BottomAxis() const { return axes_.Bottom(); }
  const TChartAxis& LeftAxis() const { return axes_.Left(); }

  int SeriesCount() const { return series_.Count(); }
  TLineSeries* Series(int index) const { return series_.At(index); }

  // Zooms into a rectangle given in chart pixels (clipped to the plot), the
  // time axis to no less than 2 hours.
  void ZoomRect(const QRectF& pixels);
  // Back to the automatic ranges of both axes.
  void UndoZoom();
  bool Zoomed() const { return controller_.Zoomed(); }
  // The rectangle shown while the user drags: red, dotted, 2 px wide.
  const QGraphicsRectItem* ZoomRectangle() const { return zoom_rect_; }

  // Stepwise view changes, each remembered for StepBack (the wheel's
  // notches at one place count as one, plot/view_history.h). ZoomTime: the
  // time axis scaled by `factor` (below 1 zooms in) around time `anchor`.
  // PanTime, PanValue: an axis moved by `fraction` of its span, within the
  // data's range (a value axis that follows the data does not move).
  // ResetZoom: the full view. StepBack: the view before the last zoom;
  // false when there is none.
  void ZoomTime(double factor, double anchor);
  void PanTime(double fraction);
  void PanValue(double fraction);
  void ResetZoom();
  bool StepBack();

  // The read-out: shown while the pointer is over the plot.
  bool ReadoutVisible() const;
  // Its words, one line each: "Hour 1,234" or "Hours 1,201 – 1,260", then
  // "title<TAB>value" for each shown series; over several hours the value
  // is "min – max" (just one number when both print alike).
  QString ReadoutText() const;
  // Where its cursor line is, in chart pixels.
  double ReadoutCursorX() const;
  // The label's rectangle, in chart pixels.
  QRectF ReadoutLabelRect() const;

  // The time stamp of an hour, which the read-out shows under the hour and
  // the exported data beside it: `stamps` asks for it (nothing: none).
  using HourStampFunction = ReadoutWords::HourStampFunction;
  void SetHourStamps(HourStampFunction stamps) { words_.SetHourStamps(std::move(stamps)); }
  std::optional<QString> HourStamp(int hour) const { return words_.HourStamp(hour); }

  // The read-out's cursor under the keys: shown
  // without the pointer, at a whole hour, until the pointer moves over the
  // plot or Escape hides it. MoveReadoutCursor: by `hours`, or by `pages`
  // of the hours in view, the view following it; it starts at the middle
  // of the view. The hour it stands at, if shown.
  void MoveReadoutCursor(double hours, double pages);
  void HideReadoutCursor();
  std::optional<double> ReadoutCursorHour() const { return controller_.CursorHour(); }
  // The value axis fitted to the shown classes over the hours in view, as
  // a zoom step Backspace undoes; nothing to do without points in view.
  void FitValueAxis();
  // Which series a read-out row is about, and what it says there: for the
  // accessible read-out (window/chart_accessible.h). Empty when hidden.
  QString ReadoutHeader() const { return words_.Header(); }
  QString ReadoutValue(const TLineSeries* series) const { return words_.Value(series); }

  // For the pictures (window/chart_picture.h): the read-out and the zoom
  // rectangle, which are for the screen only, hidden and shown again; the
  // envelope's columns to a layout pixel while the chart is laid out for a
  // picture (0: the screen's); the transform between pixels and data.
  struct ScreenOnly {
    bool readout, zoom_rectangle;
  };
  ScreenOnly HideScreenOnly();
  void RestoreScreenOnly(const ScreenOnly& shown);
  void SetPictureColumns(double columns_per_pixel) {
    render_columns_per_pixel_ = columns_per_pixel;
  }
  PlotTransform Transform();

  // The context menu while it is open (else null), opened at `global`
  // (window/chart_menu.h).
  QMenu* ContextMenu() const { return menu_.Menu(); }
  // The Backspace history's depth (plot/chart_controller.h).
  std::size_t HistoryDepth() const { return controller_.HistoryDepth(); }
  void OpenContextMenu(const QPoint& global);

  // The summary per class: where it comes from (worked out the first time
  // it is asked for; none without a source), the "Summary" dialog opened
  // (or raised, when open) by kSummaryKey and the menu, the dialog while it
  // is open (else null), and a series' line of it ("" when it has none).
  static inline const QKeySequence kSummaryKey{Qt::CTRL | Qt::Key_I};
  void SetSummarySource(ChartSummarySource source);
  const ChartSummary* Summary();
  void OpenSummary();
  QDialog* SummaryWindow() const;
  QString LegendTip(const TLineSeries* series);

  // The legend entry of an active series, in chart pixels; empty when it
  // is not listed.
  QRectF LegendEntryRect(const TLineSeries* series) const;

  // Brings axis ranges, labels and what the series draw up to date with the
  // points and the size now. Runs by itself when the chart is shown, resized
  // or zoomed, and soon after points change while it is on screen.
  void Refresh();

  // What a series tells its chart (TLineSeries calls these; nothing else
  // needs to). AdoptSeries: a new series, owned by the chart from now on.
  // ReleaseShown: the series is going; its shown series leaves the chart.
  // SeriesStyleChanged: the series' colour changed. SeriesActiveChanged: a
  // series joined or left the drawn ones. SeriesVisibleChanged: a series
  // was hidden or shown again. SeriesPointsChanged: the points changed
  // while the chart is on screen; a refresh follows soon.
  void AdoptSeries(TLineSeries* series);
  void ReleaseShown(TLineSeries* series);
  void SeriesStyleChanged(TLineSeries* series);
  void SeriesActiveChanged();
  void SeriesVisibleChanged(TLineSeries* series);
  void SeriesPointsChanged() { ScheduleRefresh(); }

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void leaveEvent(QEvent* event) override;
  bool viewportEvent(QEvent* event) override;

 private:
  void ScheduleRefresh() { refresh_.Queue(); }
  // What Refresh does, run by refresh_.
  void Redraw();
  // The controller, told the plot's rectangle and the axes' free pixels
  // now.
  ChartController& Control();
  // After the controller handled an event: the axes follow its view (a
  // refresh when it changed), the zoom rectangle and the pointer's shape
  // its drag.
  void Follow();
  // `step` done to the controller, then followed.
  template <class Step>
  void Do(Step step) {
    step(Control());
    Follow();
  }
  QPointF ToChart(const QPointF& viewport_position) const;

  // Envelope columns to a pixel: the screen's device pixels, or a
  // picture's while it lays the chart out (SetPictureColumns).
  double ColumnsPerPixel() const;

  void UpdateReadout();
  void HideReadout();
  // The pointer left the chart: its read-out goes, unless the keys' cursor
  // shows one.
  void PointerLeft();
  // Shows the summary line of the legend entry under the pointer, or hides
  // the tip; true when one shows.
  bool ShowLegendTip(const QHelpEvent& event);

  QChart* chart_;
  ChartAxes axes_;
  ChartSeries series_;
  varno::ZoomRectangle* zoom_rect_;  // the class, not the method of that name
  ChartReadout* readout_;

  SeriesChartData data_{[this] { return series_.AsRead(); }};
  ChartController controller_{data_};

  QPointF pointer_;     // in chart pixels, the last place the pointer was seen
  ReadoutWords words_;  // what the read-out says now

  ChartMenu menu_{this};

  double render_columns_per_pixel_ = 0;  // while a picture lays the chart out
  ChartSummarySource summary_source_;
  std::optional<ChartSummary> summary_;
  QPointer<SummaryDialog> summary_dialog_;

  QueuedRefresh refresh_{this, [this] { Redraw(); }};
  QRectF refreshed_plot_;
};

}  // namespace varno

#endif  // VARNO_WINDOW_CHART_H_
