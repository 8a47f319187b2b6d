/*
 * Adapts a Qt Charts view to the chart controller: mouse, wheel and key events become chart-pixel
 * positions handed to the controller through Control(), which first tells it the plot rectangle
 * and the axes' offsets as they are now. Follow() then mirrors the controller on screen: the
 * dotted zoom rectangle, the hand cursor while panning, and a Refresh() whenever its view differs
 * from what the axes show. Refresh() settles the axis labels against the plot's size, then has
 * each active series pick its points for the shown range and column count. The read-out is rebuilt
 * after each Follow() and after a Refresh() while it shows.
 */
#include "window/chart.h"

#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsRectItem>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLegend>
#include <QLineSeries>
#include <QLocale>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "plot/chart_design.h"
#include "plot/label_settling.h"
#include "plot/readout_rows.h"
#include "window/axis_labels.h"
#include "window/chart_accessible.h"
#include "window/chart_key_names.h"
#include "window/chart_legend.h"
#include "window/chart_readout.h"

namespace varno {

namespace {

QColor ColorOf(const Rgb& c) { return QColor(c.red, c.green, c.blue); }

// Middle and extra buttons all map to kOther.
ChartController::Button ButtonOf(Qt::MouseButton button) {
  if (button == Qt::LeftButton) return ChartController::Button::kLeft;
  if (button == Qt::RightButton) return ChartController::Button::kRight;
  return ChartController::Button::kOther;
}

PlotArea AreaOf(const QRectF& r) { return {r.left(), r.top(), r.width(), r.height()}; }

PixelPoint PixelOf(const QPointF& p) { return {p.x(), p.y()}; }
QPointF PointOf(const PixelPoint& p) { return {p.x, p.y}; }

}  // namespace

// chart_ caches the QChart the view was constructed with; the view owns it.
TChart::TChart(QWidget* parent) : QChartView(new QChart, parent), chart_(chart()) {
  InstallChartAccessibility();
  chart_->setBackgroundRoundness(0);
  chart_->setMargins(QMargins(4, 4, 4, 4));
  chart_->layout()->setContentsMargins(0, 0, 0, 0);
  chart_->setTitleBrush(QBrush(Qt::black));
  chart_->legend()->setAlignment(Qt::AlignRight);
  chart_->legend()->setLabelColor(Qt::black);
  chart_->legend()->setVisible(true);
  // The axes exist before any series, so SeriesActiveChanged can attach each shown series to both.
  chart_->addAxis(bottom_.Shown(), Qt::AlignBottom);
  chart_->addAxis(left_.Shown(), Qt::AlignLeft);
  setRenderHint(QPainter::Antialiasing, false);
  // Qt's rubber band is off; the zoom rectangle below draws the drag, as the controller reports
  // it.
  setRubberBand(QChartView::NoRubberBand);

  zoom_rect_ = new QGraphicsRectItem;
  zoom_rect_->setPen(QPen(ColorOf(kZoomRectangleColor), kZoomRectangleWidth, Qt::DotLine));
  zoom_rect_->setBrush(Qt::NoBrush);
  // A very high Z value keeps the rectangle above the series and everything else in the scene.
  zoom_rect_->setZValue(1e6);
  zoom_rect_->setVisible(false);
  scene()->addItem(zoom_rect_);

  readout_ = new ChartReadout;
  // The scene owns the read-out item from here on, like the zoom rectangle.
  scene()->addItem(readout_);

  // The pointer is followed without a button held (the read-out), and the
  // right button is this chart's own: a click opens the menu on release,
  // a drag pans and opens nothing.
  setMouseTracking(true);
  viewport()->setMouseTracking(true);
  setContextMenuPolicy(Qt::PreventContextMenu);
  viewport()->setContextMenuPolicy(Qt::PreventContextMenu);
  setFocusPolicy(Qt::StrongFocus);

  // The plot area also moves when the legend or a title changes size.
  connect(chart_, &QChart::plotAreaChanged, this, [this](const QRectF& plot) {
    // Refresh's own relabelling moves the plot area too; refreshing_ stops that from queuing
    // another refresh, and the comparison with refreshed_plot_ ignores a rectangle already laid
    // out.
    if (!refreshing_ && isVisible() && plot != refreshed_plot_) ScheduleRefresh();
  });
}

TChart::~TChart() {
  // Series first: each takes its shown series back from the chart.
  series_.clear();
}

void TChart::SetTitle(const QString& title) { chart_->setTitle(title); }

QString TChart::Title() const { return chart_->title(); }

void TChart::SetChartFont(const QFont& font) {
  setFont(font);
  chart_->setTitleFont(font);
  chart_->legend()->setFont(font);
  bottom_.SetFont(font);
  left_.SetFont(font);
  readout_->SetFont(font);
}

// Storing the series makes the chart its owner; SeriesActiveChanged then rebuilds the drawn list,
// so an active new series joins in series order.
void TChart::AdoptSeries(TLineSeries* series) {
  series_.emplace_back(series);
  SeriesActiveChanged();
}

// Removes the shown series only when this chart holds it, so releasing an inactive series, already
// off the chart, does nothing.
void TChart::ReleaseShown(TLineSeries* series) {
  QLineSeries* shown = series->Shown();
  if (shown->chart() == chart_) chart_->removeSeries(shown);
}

void TChart::SeriesStyleChanged(TLineSeries* series) {
  QLineSeries* shown = series->Shown();
  QPen pen = shown->pen();
  // clTeeColor keeps the pen's current colour; any other colour replaces it.
  if (series->SeriesColor() != clTeeColor) pen.setColor(ToQColor(series->SeriesColor()));
  pen.setWidth(1);
  // A cosmetic pen stays one pixel wide whatever the scene's scale, so zooms and pictures do not
  // thicken the line.
  pen.setCosmetic(true);
  shown->setPen(pen);
  ApplyLegendLook();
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
  // The legend's markers follow the series just removed and added, so they are connected again.
  ConnectLegend();
  if (isVisible()) ScheduleRefresh();
}

void TChart::SeriesVisibleChanged(TLineSeries*) {
  ApplyLegendLook();
  // A hide or show redraws at once instead of queuing.
  if (isVisible()) Refresh();
}

void TChart::ConnectLegend() { varno::ConnectLegend(chart_, this, series_); }

void TChart::ApplyLegendLook() { varno::ApplyLegendLook(chart_, series_); }

QRectF TChart::LegendEntryRect(const TLineSeries* series) const {
  return varno::LegendEntryRect(chart_, series);
}

void TChart::ScheduleRefresh() {
  // Several calls before the event loop runs collapse into one queued Refresh; a direct Refresh
  // clears refresh_pending_, so the queued call then does nothing.
  if (refresh_pending_) return;
  refresh_pending_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (refresh_pending_) Refresh();
      },
      Qt::QueuedConnection);
}

ChartController& TChart::Control() {
  // Every use of the controller goes through here, because the legend, titles and labels can move
  // the plot area between events.
  controller_.SetPlot(AreaOf(chart_->plotArea()));
  controller_.SetMaximumOffsets(bottom_.MaximumOffset, left_.MaximumOffset);
  return controller_;
}

std::vector<ReadoutSeries> TChart::ReadoutSeriesList() const {
  std::vector<ReadoutSeries> series;
  series.reserve(series_.size());
  // One entry per series in series order, inactive and hidden ones included with a false flag, so
  // a row's series index points back into series_.
  for (const auto& own : series_) {
    TLineSeries* s = own.get();
    series.push_back(
        {s->Active() && s->Visible(), s->XValues(), s->YValues(),
         [s](std::size_t first, std::size_t last) { return s->ExtremesBetween(first, last); }});
  }
  return series;
}

void TChart::Follow() {
  PixelPoint a, b;
  zoom_rect_->setVisible(controller_.ZoomRectangle(a, b));
  // The corners may come in any order (a drag to the left), so the rectangle is normalized.
  if (zoom_rect_->isVisible()) zoom_rect_->setRect(QRectF(PointOf(a), PointOf(b)).normalized());
  if (controller_.Panning()) {
    viewport()->setCursor(Qt::ClosedHandCursor);
  } else {
    viewport()->unsetCursor();
  }
  const PlotView shown{bottom_.Automatic,
                       left_.Automatic,
                       {bottom_.Minimum(), bottom_.Maximum()},
                       {left_.Minimum(), left_.Maximum()}};
  // Only a difference between the controller's view and the axes triggers a Refresh; a plain
  // pointer move just updates the read-out.
  if (!(Control().View() == shown)) Refresh();
  UpdateReadout();
}

void TChart::Refresh() {
  // Cleared first, so a queued call following this direct one does nothing; refreshing_ makes a
  // nested call, from the layout's signal or a series, return at once.
  refresh_pending_ = false;
  if (refreshing_) return;
  refreshing_ = true;
  for (const auto& series : series_) series->SetOnScreen(isVisible());
  // SettleLabels gets three steps: read the plot area; put the controller's view on the axes and
  // relabel them for the room given, re-running the layout when either axis changed; and ask
  // whether an axis's labels were cut.
  SettleLabels({[this] { return AreaOf(chart_->plotArea()); },
                [this](const PlotArea& plot, double time_room, double value_room) {
                  const PlotView view = Control().View();
                  bottom_.Automatic = view.x_automatic;
                  left_.Automatic = view.y_automatic;
                  bottom_.SetMinMax(view.x.lo, view.x.hi);
                  left_.SetMinMax(view.y.lo, view.y.hi);
                  // Held in a variable so that short-circuiting in the condition below cannot skip
                  // either axis's relabelling.
                  const bool time = bottom_.Relabel(plot.width, false, time_room);
                  if (left_.Relabel(plot.height, true, value_room) || time) {
                    chart_->layout()->activate();
                  }
                },
                [this](bool value) { return (value ? left_ : bottom_).LabelsTruncated(); }});
  const QRectF plot = chart_->plotArea();
  // Plot width times columns per pixel, rounded up, at least one: 600.4 px at ratio 2 gives
  // ceil(1200.8) = 1201 columns; a zero-width plot still gives 1.
  const int columns = std::max(1, static_cast<int>(std::ceil(plot.width() * ColumnsPerPixel())));
  for (const auto& series : series_) {
    if (series->Active()) series->ShowRange(bottom_.Minimum(), bottom_.Maximum(), columns);
  }
  // Kept so the plotAreaChanged handler can tell this layout from a new one.
  refreshed_plot_ = plot;
  refreshing_ = false;
  // The hour under the pointer may have changed with the range.
  if (readout_->isVisible()) UpdateReadout();
}

double TChart::ColumnsPerPixel() const {
  // A positive value set for a picture wins; 0 means the screen's device pixel ratio.
  return render_columns_per_pixel_ > 0 ? render_columns_per_pixel_ : devicePixelRatioF();
}

// The view's steps and pans: the controller's, followed on screen.
void TChart::ZoomRect(const QRectF& pixels) {
  Control().ZoomRect(PixelOf(pixels.topLeft()), PixelOf(pixels.bottomRight()));
  Follow();
}
void TChart::UndoZoom() {
  Do([](ChartController& c) { c.FullView(); });
}
// The same full view as UndoZoom.
void TChart::ResetZoom() { UndoZoom(); }
void TChart::ZoomTime(double f, double at) {
  Do([=](ChartController& c) { c.ZoomTime(f, at); });
}
void TChart::PanTime(double fraction) {
  Do([=](ChartController& c) { c.PanTime(fraction); });
}
void TChart::PanValue(double fraction) {
  Do([=](ChartController& c) { c.PanValue(fraction); });
}
void TChart::FitValueAxis() {
  Do([](ChartController& c) { c.FitValues(); });
}
void TChart::MoveReadoutCursor(double hours, double pages) {
  Do([=](ChartController& c) { c.MoveCursor(hours, pages); });
}
bool TChart::StepBack() {
  // The screen follows whether or not the controller had a view to go back to.
  const bool stepped = Control().StepBack();
  Follow();
  return stepped;
}
void TChart::HideReadoutCursor() {
  // Only the keys' cursor goes; the pointer, if still over the plot, brings its own read-out back.
  controller_.HideCursor();
  UpdateReadout();  // the pointer's read-out, if the pointer is on the plot
}

// ---- The read-out.

bool TChart::ReadoutVisible() const { return readout_->isVisible(); }

// Empty while hidden, even though the item may still hold old text.
QString TChart::ReadoutText() const { return readout_->isVisible() ? readout_->Text() : QString(); }

double TChart::ReadoutCursorX() const { return readout_->CursorX(); }

QRectF TChart::ReadoutLabelRect() const { return readout_->LabelRect(); }

// The header and values are cleared too, so the accessible read-out reports nothing, and it is
// notified.
void TChart::HideReadout() {
  readout_->Hide();
  readout_header_.clear();
  readout_values_.clear();
  NotifyReadoutChanged(this);
}

void TChart::UpdateReadout() {
  ReadoutPlace place{};
  PixelPoint label_at{};
  // No place from the controller, or nothing assembled, hides the read-out.
  if (!Control().ReadoutAt(devicePixelRatioF(), place, label_at)) {
    HideReadout();
    return;
  }
  // A default QLocale, so both hours and values follow the application's current locale.
  const QLocale locale;
  const ReadoutFormats formats{
      [&locale](double x) { return FormatAxisValue(x, locale).toStdString(); },
      [&locale](double y) { return FormatReadoutValue(y, locale).toStdString(); }};
  ReadoutRows words;
  if (!AssembleReadout(ReadoutSeriesList(), place, formats, words)) {
    HideReadout();
    return;
  }
  std::vector<ChartReadout::Row> rows;
  rows.reserve(words.rows.size());
  readout_values_.clear();
  for (const ReadoutRow& row : words.rows) {
    // The row's index is valid in series_ because ReadoutSeriesList lists every series, in order.
    const TLineSeries* s = series_[row.series].get();
    rows.push_back({s->Title(), QString::fromStdString(row.value), s->Shown()->pen().color()});
    readout_values_.emplace_back(s, rows.back().value);
  }
  // The header is followed by the stamp line for the first and last hour read.
  readout_header_ = QString::fromStdString(words.header) + StampLine(words.x_first, words.x_last);
  readout_->Show(chart_->plotArea(), words.cursor_x, PointOf(label_at), readout_header_,
                 std::move(rows));
  NotifyReadoutChanged(this);
}

// ---- The picture.

TChart::ScreenOnly TChart::HideScreenOnly() {
  // Returns what was shown, so RestoreScreenOnly puts back exactly that.
  const ScreenOnly shown{readout_->isVisible(), zoom_rect_->isVisible()};
  readout_->setVisible(false);
  zoom_rect_->setVisible(false);
  return shown;
}

void TChart::RestoreScreenOnly(const ScreenOnly& shown) {
  readout_->setVisible(shown.readout);
  zoom_rect_->setVisible(shown.zoom_rectangle);
}

PlotTransform TChart::Transform() { return Control().Transform(); }

// ---- The context menu.

void TChart::OpenContextMenu(const QPoint& global) {
  // Hidden first so the read-out is not left showing behind the open menu.
  HideReadout();
  menu_.Open(global);
}

// ---- Events.

void TChart::showEvent(QShowEvent* event) {
  QChartView::showEvent(event);
  // Always refreshes, because refreshes are skipped or not queued while the chart is hidden.
  Refresh();
}

void TChart::resizeEvent(QResizeEvent* event) {
  QChartView::resizeEvent(event);
  if (isVisible()) Refresh();
}

QPointF TChart::ToChart(const QPointF& viewport_position) const {
  // Viewport to scene to the chart item's coordinates, the ones plotArea() uses; toPoint rounds to
  // whole pixels.
  return chart_->mapFromScene(mapToScene(viewport_position.toPoint()));
}

void TChart::mousePressEvent(QMouseEvent* event) {
  // kNotMine passes the press on to QChartView; otherwise the screen follows the controller.
  if (Control().Press(ButtonOf(event->button()), PixelOf(ToChart(event->position()))) ==
      ChartController::Reply::kNotMine) {
    QChartView::mousePressEvent(event);
    return;
  }
  Follow();
  event->accept();
}

void TChart::mouseMoveEvent(QMouseEvent* event) {
  // Kept so a key can open the menu where the pointer was; Follow runs even for kNotMine so the
  // read-out tracks a plain move.
  pointer_ = ToChart(event->position());
  const ChartController::Reply reply = Control().Move(PixelOf(pointer_));
  Follow();
  if (reply == ChartController::Reply::kNotMine) {
    QChartView::mouseMoveEvent(event);
  } else {
    event->accept();
  }
}

void TChart::mouseReleaseEvent(QMouseEvent* event) {
  pointer_ = ToChart(event->position());
  switch (Control().Release(ButtonOf(event->button()), PixelOf(pointer_))) {
    case ChartController::Reply::kNotMine:
      QChartView::mouseReleaseEvent(event);
      return;
    // A right click without a drag: the screen follows, then the menu opens at the release point.
    case ChartController::Reply::kOpenMenu:
      Follow();
      OpenContextMenu(event->globalPosition().toPoint());
      break;
    case ChartController::Reply::kHandled:
      Follow();
      break;
  }
  event->accept();
}

void TChart::wheelEvent(QWheelEvent* event) {
  event->accept();
  // A notch is 120 units of angle delta, so one notch gives ±1.0 and a fine-grained wheel gives
  // fractions; a purely horizontal wheel uses its x delta and, like Shift, sets the last argument.
  const QPoint delta = event->angleDelta();
  const bool sideways = delta.y() == 0;
  Control().Wheel(PixelOf(ToChart(event->position())), (sideways ? delta.x() : delta.y()) / 120.0,
                  sideways || (event->modifiers() & Qt::ShiftModifier));
  Follow();
}

void TChart::keyPressEvent(QKeyEvent* event) {
  // Accepted first; a key the controller maps to no command is ignored again and passed to
  // QChartView.
  event->accept();
  const ChartCommand command = Control().Key(KeyName(*event), ModifiersOf(*event));
  if (command == ChartCommand::kNone) {
    event->ignore();
    QChartView::keyPressEvent(event);
    return;
  }
  Follow();
  // Only commands FrontEndCommand selects go on to the menu.
  if (!FrontEndCommand(command)) return;
  // The menu opens where the pointer is on the chart, else mid-plot.
  const QPointF at = underMouse() ? pointer_ : chart_->plotArea().center();
  // Chart coordinates to scene, scene to viewport, viewport to screen.
  menu_.Run(command, viewport()->mapToGlobal(mapFromScene(chart_->mapToScene(at))));
}

void TChart::leaveEvent(QEvent* event) {
  controller_.Leave();
  // The read-out stays while the controller still has a key cursor hour.
  if (!controller_.CursorHour()) HideReadout();
  QChartView::leaveEvent(event);
}

bool TChart::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    // Tool-tip events are consumed whether or not a legend tip shows, so QChartView never shows
    // its own.
    ShowLegendTip(*static_cast<QHelpEvent*>(event));
    return true;
  }
  if (event->type() == QEvent::Leave) {
    // Leave is handled on the viewport as well as on the view itself.
    controller_.Leave();
    if (!controller_.CursorHour()) HideReadout();
  }
  return QChartView::viewportEvent(event);
}

}  // namespace varno
