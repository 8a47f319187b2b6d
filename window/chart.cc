#include "window/chart.h"

#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsRectItem>
#include <QGraphicsTextItem>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLegend>
#include <QLegendMarker>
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

#include "plot/automatic_range.h"
#include "plot/polyline_clip.h"
#include "plot/readout_rows.h"
#include "window/axis_labels.h"
#include "window/chart_accessible.h"
#include "window/chart_export.h"
#include "window/chart_readout.h"

namespace varno {

namespace {

// One step of the keys, the wheel or the arrows: the span times 0.8 (in) or
// 1.25 (out); a pan moves by a tenth of the span.
constexpr double kZoomStep = 0.8;
constexpr double kPanStep = 0.1;
// The time axis is never zoomed in below this many hours.
constexpr double kMinimumTimeSpan = 2;
const QColor kHiddenGrey(176, 176, 176);

DragGesture::Button ButtonOf(Qt::MouseButton button) {
  if (button == Qt::LeftButton) return DragGesture::Button::kLeft;
  if (button == Qt::RightButton) return DragGesture::Button::kRight;
  return DragGesture::Button::kOther;
}

PixelPoint PixelOf(const QPointF& p) { return {p.x(), p.y()}; }
QPointF PointOf(const PixelPoint& p) { return {p.x, p.y}; }

}  // namespace

TChart::TChart(QWidget* parent) : QChartView(new QChart, parent), chart_(chart()) {
  InstallChartAccessibility();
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

  zoom_rect_ = new QGraphicsRectItem;
  zoom_rect_->setPen(QPen(QColor(255, 0, 0), 2, Qt::DotLine));
  zoom_rect_->setBrush(Qt::NoBrush);
  zoom_rect_->setZValue(1e6);
  zoom_rect_->setVisible(false);
  scene()->addItem(zoom_rect_);

  readout_ = new ChartReadout;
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

void TChart::AdoptSeries(TLineSeries* series) {
  series_.emplace_back(series);
  SeriesActiveChanged();
}

void TChart::ReleaseShown(TLineSeries* series) {
  QLineSeries* shown = series->Shown();
  if (shown->chart() == chart_) chart_->removeSeries(shown);
}

void TChart::SeriesStyleChanged(TLineSeries* series) {
  QLineSeries* shown = series->Shown();
  QPen pen = shown->pen();
  if (series->SeriesColor() != clTeeColor) pen.setColor(ToQColor(series->SeriesColor()));
  pen.setWidth(1);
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
  ConnectLegend();
  if (isVisible()) ScheduleRefresh();
}

void TChart::SeriesVisibleChanged(TLineSeries*) {
  ApplyLegendLook();
  if (isVisible()) Refresh();
}

void TChart::ConnectLegend() {
  // The legend makes new entries whenever series join the chart; each one
  // hides or shows its series when clicked.
  for (const auto& series : series_) {
    if (!series->Active()) continue;
    TLineSeries* s = series.get();
    for (QLegendMarker* marker : chart_->legend()->markers(s->Shown())) {
      connect(marker, &QLegendMarker::clicked, this, [s] { s->SetVisible(!s->Visible()); });
    }
  }
  ApplyLegendLook();
}

void TChart::ApplyLegendLook() {
  for (const auto& series : series_) {
    if (!series->Active()) continue;
    const bool visible = series->Visible();
    const QColor color = visible ? series->Shown()->pen().color() : kHiddenGrey;
    for (QLegendMarker* marker : chart_->legend()->markers(series->Shown())) {
      marker->setLabelBrush(QBrush(visible ? QColor(Qt::black) : kHiddenGrey));
      marker->setBrush(QBrush(color));
      marker->setPen(QPen(color));
    }
  }
}

QRectF TChart::LegendEntryRect(const TLineSeries* series) const {
  // The legend's entries are Qt's own items; an entry is the parent of the
  // text item that holds the series' title.
  QList<QGraphicsItem*> items = chart_->legend()->childItems();
  for (qsizetype k = 0; k < items.size(); ++k) {
    QGraphicsItem* item = items[k];
    items.append(item->childItems());
    const auto* text = qgraphicsitem_cast<const QGraphicsTextItem*>(item);
    if (text != nullptr && text->isVisible() && text->toPlainText() == series->Title() &&
        text->parentItem() != nullptr) {
      return chart_->mapFromScene(text->parentItem()->sceneBoundingRect()).boundingRect();
    }
  }
  return QRectF();
}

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

void TChart::AutomaticRanges(const QRectF& plot, ViewRange& x, ViewRange& y) {
  DataExtents extents;
  for (const auto& series : series_) {
    double a, b, c, d;
    if (!series->Active() || !series->Visible() || !series->Extents(a, b, c, d)) continue;
    extents.Add({a, b}, {c, d});
  }
  varno::AutomaticRanges(extents, {plot.width(), static_cast<double>(bottom_.MaximumOffset)},
                         {plot.height(), static_cast<double>(left_.MaximumOffset)}, x, y);
}

void TChart::ApplyAutomaticRanges(const QRectF& plot) {
  if (!bottom_.Automatic && !left_.Automatic) return;
  ViewRange x, y;
  AutomaticRanges(plot, x, y);
  if (bottom_.Automatic) bottom_.SetMinMax(x.lo, x.hi);
  if (left_.Automatic) left_.SetMinMax(y.lo, y.hi);
}

void TChart::Refresh() {
  refresh_pending_ = false;
  if (refreshing_) return;
  refreshing_ = true;
  for (const auto& series : series_) series->SetOnScreen(isVisible());
  // Labels take room from the plot and the plot's size decides the labels
  // (and the offset above the largest value); a few rounds settle it. Should
  // the view still have to shorten a label, that axis gets sparser labels.
  double bottom_room = 1.0;
  double left_room = 1.0;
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
  const int columns = std::max(1, static_cast<int>(std::ceil(plot.width() * ColumnsPerPixel())));
  for (const auto& series : series_) {
    if (series->Active()) series->ShowRange(bottom_.Minimum(), bottom_.Maximum(), columns);
  }
  refreshed_plot_ = plot;
  refreshing_ = false;
  // The hour under the pointer may have changed with the range.
  if (readout_->isVisible()) UpdateReadout();
}

double TChart::ColumnsPerPixel() const {
  return render_columns_per_pixel_ > 0 ? render_columns_per_pixel_ : devicePixelRatioF();
}

void TChart::ZoomRect(const QRectF& pixels) {
  const QRectF plot = chart_->plotArea();
  const QRectF r = pixels.normalized() & plot;
  if (r.isEmpty() || plot.isEmpty()) return;
  history_.Remember(CurrentView());
  const double x_lo = bottom_.Minimum();
  const double x_span = bottom_.Maximum() - x_lo;
  const double y_hi = left_.Maximum();
  const double y_span = y_hi - left_.Minimum();
  ViewRange x_limit, y_limit;
  AutomaticRanges(plot, x_limit, y_limit);
  // No narrower in time than the wheel goes: a rectangle a pixel wide
  // still shows hours to read.
  const ViewRange x = AtLeast({x_lo + (r.left() - plot.left()) / plot.width() * x_span,
                               x_lo + (r.right() - plot.left()) / plot.width() * x_span},
                              kMinimumTimeSpan, x_limit);
  bottom_.Automatic = false;
  left_.Automatic = false;
  bottom_.SetMinMax(x.lo, x.hi);
  left_.SetMinMax(y_hi - (r.bottom() - plot.top()) / plot.height() * y_span,
                  y_hi - (r.top() - plot.top()) / plot.height() * y_span);
  Refresh();
}

void TChart::UndoZoom() {
  if (Zoomed()) history_.Remember(CurrentView());
  bottom_.Automatic = true;
  left_.Automatic = true;
  Refresh();
}

void TChart::ResetZoom() { UndoZoom(); }

PlotView TChart::CurrentView() const {
  return {bottom_.Automatic,
          left_.Automatic,
          {bottom_.Minimum(), bottom_.Maximum()},
          {left_.Minimum(), left_.Maximum()}};
}

void TChart::SetView(const PlotView& view) {
  bottom_.Automatic = view.x_automatic;
  left_.Automatic = view.y_automatic;
  if (!view.x_automatic) bottom_.SetMinMax(view.x.lo, view.x.hi);
  if (!view.y_automatic) left_.SetMinMax(view.y.lo, view.y.hi);
  Refresh();
}

bool TChart::StepBack() {
  const std::optional<PlotView> view = history_.StepBack();
  if (!view) return false;
  SetView(*view);
  return true;
}

void TChart::SetTimeRange(const ViewRange& range) {
  ViewRange x_limit, y_limit;
  AutomaticRanges(chart_->plotArea(), x_limit, y_limit);
  // A range that shows all the data follows the data again.
  bottom_.Automatic = range.lo <= x_limit.lo && range.hi >= x_limit.hi;
  if (!bottom_.Automatic) bottom_.SetMinMax(range.lo, range.hi);
  Refresh();
}

void TChart::ZoomTime(double factor, double anchor) {
  ViewRange x_limit, y_limit;
  AutomaticRanges(chart_->plotArea(), x_limit, y_limit);
  const ViewRange now{bottom_.Minimum(), bottom_.Maximum()};
  const ViewRange next = ZoomAround(now, anchor, factor, x_limit, kMinimumTimeSpan);
  if (next == now) return;
  history_.RememberZoomStep(CurrentView());
  SetTimeRange(next);
}

void TChart::PanTime(double fraction) { PanAxis(bottom_, fraction); }

void TChart::PanValue(double fraction) { PanAxis(left_, fraction); }

void TChart::PanAxis(TChartAxis& axis, double fraction) {
  if (axis.Automatic) return;  // all of it is in view
  ViewRange x_limit, y_limit;
  AutomaticRanges(chart_->plotArea(), x_limit, y_limit);
  const ViewRange now{axis.Minimum(), axis.Maximum()};
  const ViewRange next = Pan(now, fraction * now.Span(), &axis == &bottom_ ? x_limit : y_limit);
  if (next == now) return;
  axis.SetMinMax(next.lo, next.hi);
  Refresh();
}

void TChart::PanFromDragStart(const QPointF& at) {
  const QRectF plot = chart_->plotArea();
  if (plot.isEmpty()) return;
  ViewRange x_limit, y_limit;
  AutomaticRanges(plot, x_limit, y_limit);
  // Only the axes that did not follow the data when the pan started move;
  // whether an axis follows the data is left as it is.
  const PlotView view = drag_.PanTo(PixelOf(at), plot.width(), plot.height(), x_limit, y_limit);
  if (!view.x_automatic) bottom_.SetMinMax(view.x.lo, view.x.hi);
  if (!view.y_automatic) left_.SetMinMax(view.y.lo, view.y.hi);
  Refresh();
}

// ---- The read-out.

bool TChart::ReadoutVisible() const { return readout_->isVisible(); }

QString TChart::ReadoutText() const { return readout_->isVisible() ? readout_->Text() : QString(); }

double TChart::ReadoutCursorX() const { return readout_->CursorX(); }

QRectF TChart::ReadoutLabelRect() const { return readout_->LabelRect(); }

void TChart::HideReadout() {
  readout_->Hide();
  readout_header_.clear();
  readout_values_.clear();
  NotifyReadoutChanged(this);
}

void TChart::UpdateReadout() {
  const QRectF plot = chart_->plotArea();
  const bool by_keys = key_cursor_.has_value();
  if ((!by_keys && (!pointer_on_chart_ || !plot.contains(pointer_))) || !drag_.Idle() ||
      plot.isEmpty()) {
    HideReadout();
    return;
  }
  std::vector<ReadoutSeries> series;
  series.reserve(series_.size());
  for (const auto& own : series_) {
    TLineSeries* s = own.get();
    series.push_back(
        {s->Active() && s->Visible(), s->XValues(), s->YValues(),
         [s](std::size_t first, std::size_t last) { return s->ExtremesBetween(first, last); }});
  }
  const QLocale locale;
  const ReadoutFormats formats{
      [&locale](double x) { return FormatAxisValue(x, locale).toStdString(); },
      [&locale](double y) { return FormatReadoutValue(y, locale).toStdString(); }};
  ReadoutPlace place{plot.left(),
                     plot.width(),
                     std::max(1.0, std::ceil(plot.width() * devicePixelRatioF())),
                     bottom_.Minimum(),
                     bottom_.Maximum(),
                     pointer_.x()};
  QPointF label_at = pointer_;
  if (by_keys) KeyCursorPlace(plot, place, label_at);
  ReadoutRows words;
  if (!AssembleReadout(series, place, formats, words)) {
    HideReadout();
    return;
  }
  std::vector<ChartReadout::Row> rows;
  rows.reserve(words.rows.size());
  readout_values_.clear();
  for (const ReadoutRow& row : words.rows) {
    const TLineSeries* s = series_[row.series].get();
    rows.push_back({s->Title(), QString::fromStdString(row.value), s->Shown()->pen().color()});
    readout_values_.emplace_back(s, rows.back().value);
  }
  readout_header_ = QString::fromStdString(words.header) + StampLine(words.x_first, words.x_last);
  readout_->Show(plot, words.cursor_x, label_at, readout_header_, std::move(rows));
  NotifyReadoutChanged(this);
}

// ---- The picture.

void TChart::RenderChart(QPainter* painter, const QRectF& target) {
  const bool readout = readout_->isVisible();
  const bool rect = zoom_rect_->isVisible();
  readout_->setVisible(false);
  zoom_rect_->setVisible(false);
  render(painter, target, viewport()->rect(), Qt::IgnoreAspectRatio);
  readout_->setVisible(readout);
  zoom_rect_->setVisible(rect);
}

void TChart::RenderChartAt(QPainter* painter, const QRectF& target, const QSizeF& layout,
                           double columns_per_pixel, bool own_curves) {
  const bool readout = readout_->isVisible();
  const bool rect = zoom_rect_->isVisible();
  readout_->setVisible(false);
  zoom_rect_->setVisible(false);
  // Laid out for the picture and back again before the window can paint:
  // the screen never shows the picture's layout.
  const QSizeF shown = chart_->size();
  render_columns_per_pixel_ = columns_per_pixel;
  chart_->resize(layout);
  chart_->layout()->activate();
  Refresh();
  std::vector<QList<QPointF>> curves;
  if (own_curves) {
    // The toolkit's curves leave the picture (emptied, not hidden: a hidden
    // series would leave the legend too) and come back after it.
    for (const auto& series : series_) {
      if (!series->Active()) continue;
      curves.push_back(series->Shown()->points());
      series->Shown()->clear();
    }
  }
  scene()->render(painter, target, QRectF(chart_->scenePos(), layout), Qt::IgnoreAspectRatio);
  if (own_curves) {
    painter->save();
    painter->translate(target.topLeft());
    painter->scale(target.width() / layout.width(), target.height() / layout.height());
    DrawCurvesCut(painter, curves);
    painter->restore();
    std::size_t k = 0;
    for (const auto& series : series_) {
      if (series->Active()) series->Shown()->replace(curves[k++]);
    }
  }
  render_columns_per_pixel_ = 0;
  chart_->resize(shown);
  chart_->layout()->activate();
  Refresh();
  readout_->setVisible(readout);
  zoom_rect_->setVisible(rect);
}

void TChart::DrawCurvesCut(QPainter* painter, const std::vector<QList<QPointF>>& curves) {
  const QRectF plot = chart_->plotArea();
  const double x_lo = bottom_.Minimum();
  const double x_span = bottom_.Maximum() - x_lo;
  const double y_lo = left_.Minimum();
  const double y_span = left_.Maximum() - y_lo;
  if (plot.isEmpty() || !(x_span > 0) || !(y_span > 0)) return;
  const PixelRect clip{plot.left(), plot.top(), plot.right(), plot.bottom()};
  std::size_t k = 0;
  for (const auto& series : series_) {
    if (!series->Active()) continue;
    const QList<QPointF>& curve = curves[k++];
    if (!series->Visible()) continue;
    std::vector<PixelPoint> pixels;
    pixels.reserve(static_cast<std::size_t>(curve.size()));
    for (const QPointF& p : curve) {
      pixels.push_back({plot.left() + (p.x() - x_lo) / x_span * plot.width(),
                        plot.bottom() - (p.y() - y_lo) / y_span * plot.height()});
    }
    // The width the screen draws, one pixel; joined, not capped segment by
    // segment, so that no joint is drawn twice over.
    painter->setPen(
        QPen(series->Shown()->pen().color(), 1, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    for (const std::vector<PixelPoint>& piece : ClipPolyline(pixels, clip)) {
      QList<QPointF> line;
      line.reserve(static_cast<qsizetype>(piece.size()));
      for (const PixelPoint& p : piece) line.append(PointOf(p));
      painter->drawPolyline(line.constData(), static_cast<int>(line.size()));
    }
  }
}

// ---- The context menu.

void TChart::OpenContextMenu(const QPoint& global) {
  HideReadout();
  menu_.Open(global);
}

// ---- Events.

void TChart::showEvent(QShowEvent* event) {
  QChartView::showEvent(event);
  Refresh();
}

void TChart::resizeEvent(QResizeEvent* event) {
  QChartView::resizeEvent(event);
  if (isVisible()) Refresh();
}

QPointF TChart::ToChart(const QPointF& viewport_position) const {
  return chart_->mapFromScene(mapToScene(viewport_position.toPoint()));
}

void TChart::mousePressEvent(QMouseEvent* event) {
  history_.EndWheelRun();
  const QPointF at = ToChart(event->position());
  switch (drag_.OnPress(ButtonOf(event->button()), PixelOf(at), chart_->plotArea().contains(at),
                        CurrentView())) {
    case DragGesture::Press::kZoomStarts:
      zoom_rect_->setRect(QRectF(at, at));
      HideReadout();
      event->accept();
      return;
    case DragGesture::Press::kBusy:
    case DragGesture::Press::kRightPressed:
      event->accept();
      return;
    case DragGesture::Press::kNotADrag:
      break;
  }
  QChartView::mousePressEvent(event);
}

void TChart::mouseMoveEvent(QMouseEvent* event) {
  const QPointF at = ToChart(event->position());
  pointer_ = at;
  pointer_on_chart_ = true;
  history_.PointerMoved(PixelOf(at));
  switch (drag_.OnMove(PixelOf(at))) {
    case DragGesture::Move::kZoomRect:
      zoom_rect_->setRect(QRectF(PointOf(drag_.Start()), at).normalized());
      zoom_rect_->setVisible(true);
      event->accept();
      return;
    case DragGesture::Move::kPanStarts:
      HideReadout();
      viewport()->setCursor(Qt::ClosedHandCursor);
      [[fallthrough]];
    case DragGesture::Move::kPan:
      PanFromDragStart(at);
      event->accept();
      return;
    case DragGesture::Move::kSwallowed:
      event->accept();
      return;
    case DragGesture::Move::kNotDragging:
      break;
  }
  // The pointer over the plot takes the read-out back from the keys.
  if (chart_->plotArea().contains(at)) key_cursor_.reset();
  UpdateReadout();
  QChartView::mouseMoveEvent(event);
}

void TChart::mouseReleaseEvent(QMouseEvent* event) {
  const QPointF end = ToChart(event->position());
  switch (drag_.OnRelease(ButtonOf(event->button()), PixelOf(end))) {
    case DragGesture::Release::kNotADrag:
      QChartView::mouseReleaseEvent(event);
      return;
    case DragGesture::Release::kOtherButton:
      return;
    case DragGesture::Release::kZoomIn:
      zoom_rect_->setVisible(false);
      ZoomRect(QRectF(PointOf(drag_.Start()), end));
      break;
    case DragGesture::Release::kUndoZoom:
      zoom_rect_->setVisible(false);
      UndoZoom();
      break;
    case DragGesture::Release::kZoomTooSmall:
      zoom_rect_->setVisible(false);
      break;
    case DragGesture::Release::kOpenMenu:
      OpenContextMenu(event->globalPosition().toPoint());
      event->accept();
      return;
    case DragGesture::Release::kPanEnds:
      viewport()->unsetCursor();
      break;
    case DragGesture::Release::kCancelledEnds:
      break;
  }
  pointer_ = end;
  UpdateReadout();
  event->accept();
}

void TChart::wheelEvent(QWheelEvent* event) {
  event->accept();
  if (!drag_.Idle()) return;
  const QPoint delta = event->angleDelta();
  const bool sideways = delta.y() == 0;
  const double notches = (sideways ? delta.x() : delta.y()) / 120.0;
  if (notches == 0) return;
  if (sideways || (event->modifiers() & Qt::ShiftModifier)) {
    // Away from the user (or to the left) shows earlier hours.
    history_.EndWheelRun();
    PanTime(-kPanStep * notches);
    return;
  }
  const QRectF plot = chart_->plotArea();
  if (plot.isEmpty()) return;
  const QPointF at = ToChart(event->position());
  const double fraction = std::clamp((at.x() - plot.left()) / plot.width(), 0.0, 1.0);
  const double anchor = bottom_.Minimum() + fraction * (bottom_.Maximum() - bottom_.Minimum());
  ZoomTime(std::pow(kZoomStep, notches), anchor);
  // The notches that follow here join this one's run: one zoom for
  // Backspace.
  history_.WheelStepTaken(PixelOf(at));
}

void TChart::keyPressEvent(QKeyEvent* event) {
  history_.EndWheelRun();
  event->accept();
  if (ReadingKey(event)) return;
  if (event->matches(QKeySequence::Copy)) {
    CopyChartImage(*this);
    return;
  }
  if (event->matches(QKeySequence::Save)) {
    SaveChartImageAs(*this);
    return;
  }
  if (QKeySequence(event->keyCombination()) == kSummaryKey) {
    OpenSummary();
    return;
  }
  const double middle = (bottom_.Minimum() + bottom_.Maximum()) / 2;
  switch (event->key()) {
    case Qt::Key_Escape:
      switch (drag_.OnEscape()) {
        case DragGesture::Cancel::kNotDragging:
          ResetZoom();
          break;
        case DragGesture::Cancel::kZoomCancelled:
          zoom_rect_->setVisible(false);
          break;
        case DragGesture::Cancel::kPanCancelled:
          viewport()->unsetCursor();
          SetView(drag_.StartView());
          break;
        case DragGesture::Cancel::kPressCancelled:
        case DragGesture::Cancel::kAlreadyCancelled:
          break;
      }
      return;
    case Qt::Key_Home:
      ResetZoom();
      return;
    case Qt::Key_Backspace:
      StepBack();
      return;
    case Qt::Key_Left:
      PanTime(-kPanStep);
      return;
    case Qt::Key_Right:
      PanTime(kPanStep);
      return;
    case Qt::Key_Up:
      PanValue(kPanStep);
      return;
    case Qt::Key_Down:
      PanValue(-kPanStep);
      return;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
      ZoomTime(kZoomStep, middle);
      return;
    case Qt::Key_Minus:
      ZoomTime(1 / kZoomStep, middle);
      return;
    case Qt::Key_Menu: {
      const QRectF plot = chart_->plotArea();
      const QPointF at = pointer_on_chart_ ? pointer_ : plot.center();
      OpenContextMenu(viewport()->mapToGlobal(mapFromScene(chart_->mapToScene(at))));
      return;
    }
    default:
      event->ignore();
      QChartView::keyPressEvent(event);
  }
}

void TChart::leaveEvent(QEvent* event) {
  pointer_on_chart_ = false;
  if (!key_cursor_) HideReadout();
  QChartView::leaveEvent(event);
}

bool TChart::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    ShowLegendTip(*static_cast<QHelpEvent*>(event));
    return true;
  }
  if (event->type() == QEvent::Leave) {
    pointer_on_chart_ = false;
    if (!key_cursor_) HideReadout();
  }
  return QChartView::viewportEvent(event);
}

}  // namespace varno
