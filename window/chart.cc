#include "window/chart.h"

#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QGraphicsLayout>
#include <QGraphicsRectItem>
#include <QGraphicsTextItem>
#include <QImageWriter>
#include <QKeyEvent>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QMenu>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QSvgGenerator>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <limits>

#include "plot/readout.h"
#include "window/application.h"
#include "window/axis_labels.h"
#include "window/chart_readout.h"
#include "window/form.h"

namespace varno {

namespace {

// An automatic range over a single value would have no length; it is
// widened by one on each side.
void WidenEmptyRange(double& lo, double& hi) {
  if (lo == hi) {
    lo -= 1;
    hi += 1;
  }
}

// A right-button press becomes a pan once the pointer has moved this far.
constexpr int kPanStartPixels = 3;
// One step of the keys, the wheel or the arrows: the span times 0.8 (in) or
// 1.25 (out); a pan moves by a tenth of the span.
constexpr double kZoomStep = 0.8;
constexpr double kPanStep = 0.1;
// The time axis is never zoomed in below this many hours.
constexpr double kMinimumTimeSpan = 2;
// How many views Backspace can go back.
constexpr std::size_t kHistoryLength = 100;

const QColor kHiddenGrey(176, 176, 176);

QString AskForImageFile(QWidget* parent) {
  QFileDialog dialog(parent, QStringLiteral("Save image"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  const QString png = QStringLiteral("PNG image (*.png)");
  const QString svg = QStringLiteral("SVG image (*.svg)");
  dialog.setNameFilters({png, svg});
  dialog.setDefaultSuffix(QStringLiteral("png"));
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
    dialog.setDefaultSuffix(filter == svg ? QStringLiteral("svg") : QStringLiteral("png"));
  });
  dialog.selectFile(QStringLiteral("varno.png"));
  if (dialog.exec() != QDialog::Accepted) return QString();
  return dialog.selectedFiles().value(0);
}

}  // namespace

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
  double x_min = std::numeric_limits<double>::infinity();
  double x_max = -x_min;
  double y_min = x_min;
  double y_max = -x_min;
  for (const auto& series : series_) {
    double a, b, c, d;
    if (!series->Active() || !series->Visible() || !series->Extents(a, b, c, d)) continue;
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
    if (axis.MaximumOffset <= 0 || length <= axis.MaximumOffset) return hi;
    return (hi * length - axis.MaximumOffset * lo) / (length - axis.MaximumOffset);
  };
  x = {x_min, offset(bottom_, x_min, x_max, plot.width())};
  y = {y_min, offset(left_, y_min, y_max, plot.height())};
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
  const int columns = std::max(1, static_cast<int>(std::ceil(plot.width() * devicePixelRatioF())));
  for (const auto& series : series_) {
    if (series->Active()) series->ShowRange(bottom_.Minimum(), bottom_.Maximum(), columns);
  }
  refreshed_plot_ = plot;
  refreshing_ = false;
  // The hour under the pointer may have changed with the range.
  if (readout_->isVisible()) UpdateReadout();
}

void TChart::ZoomRect(const QRectF& pixels) {
  const QRectF plot = chart_->plotArea();
  const QRectF r = pixels.normalized() & plot;
  if (r.isEmpty() || plot.isEmpty()) return;
  RememberView();
  const double x_lo = bottom_.Minimum();
  const double x_span = bottom_.Maximum() - x_lo;
  const double y_hi = left_.Maximum();
  const double y_span = y_hi - left_.Minimum();
  bottom_.Automatic = false;
  left_.Automatic = false;
  bottom_.SetMinMax(x_lo + (r.left() - plot.left()) / plot.width() * x_span,
                    x_lo + (r.right() - plot.left()) / plot.width() * x_span);
  left_.SetMinMax(y_hi - (r.bottom() - plot.top()) / plot.height() * y_span,
                  y_hi - (r.top() - plot.top()) / plot.height() * y_span);
  Refresh();
}

void TChart::UndoZoom() {
  if (Zoomed()) RememberView();
  bottom_.Automatic = true;
  left_.Automatic = true;
  Refresh();
}

void TChart::ResetZoom() { UndoZoom(); }

TChart::View TChart::CurrentView() const {
  return {bottom_.Automatic,
          left_.Automatic,
          {bottom_.Minimum(), bottom_.Maximum()},
          {left_.Minimum(), left_.Maximum()}};
}

void TChart::SetView(const View& view) {
  bottom_.Automatic = view.x_automatic;
  left_.Automatic = view.y_automatic;
  if (!view.x_automatic) bottom_.SetMinMax(view.x.lo, view.x.hi);
  if (!view.y_automatic) left_.SetMinMax(view.y.lo, view.y.hi);
  Refresh();
}

void TChart::RememberView() {
  const View view = CurrentView();
  if (!history_.empty() && history_.back() == view) return;
  if (history_.size() == kHistoryLength) history_.erase(history_.begin());
  history_.push_back(view);
}

bool TChart::StepBack() {
  if (history_.empty()) return false;
  const View view = history_.back();
  history_.pop_back();
  SetView(view);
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
  // A run of wheel steps is one zoom for Backspace.
  if (!wheel_zooming_) RememberView();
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
  // The data follows the pointer: a drag to the right shows earlier hours.
  const QPointF moved = at - drag_start_;
  if (!drag_view_.x_automatic) {
    const ViewRange x = Pan(drag_view_.x, -moved.x() / plot.width() * drag_view_.x.Span(), x_limit);
    bottom_.SetMinMax(x.lo, x.hi);
  }
  if (!drag_view_.y_automatic) {
    const ViewRange y = Pan(drag_view_.y, moved.y() / plot.height() * drag_view_.y.Span(), y_limit);
    left_.SetMinMax(y.lo, y.hi);
  }
  Refresh();
}

void TChart::CancelDrag() {
  switch (drag_) {
    case Drag::kZoom:
      zoom_rect_->setVisible(false);
      break;
    case Drag::kPan:
      viewport()->unsetCursor();
      SetView(drag_view_);
      break;
    default:
      break;
  }
  drag_ = Drag::kCancelled;
}

// ---- The read-out.

bool TChart::ReadoutVisible() const { return readout_->isVisible(); }

QString TChart::ReadoutText() const { return readout_->isVisible() ? readout_->Text() : QString(); }

double TChart::ReadoutCursorX() const { return readout_->CursorX(); }

QRectF TChart::ReadoutLabelRect() const { return readout_->LabelRect(); }

void TChart::HideReadout() { readout_->Hide(); }

void TChart::UpdateReadout() {
  const QRectF plot = chart_->plotArea();
  if (!pointer_on_chart_ || drag_ != Drag::kNone || !plot.contains(pointer_) || plot.isEmpty()) {
    HideReadout();
    return;
  }
  // The hours come from the first shown series; every shown series then
  // gives its values over the same hours.
  TLineSeries* reference = nullptr;
  for (const auto& series : series_) {
    if (series->Active() && series->Visible() && series->Count() > 0) {
      reference = series.get();
      break;
    }
  }
  const double x_lo = bottom_.Minimum();
  const double x_span = bottom_.Maximum() - x_lo;
  const double columns = std::max(1.0, std::ceil(plot.width() * devicePixelRatioF()));
  const double x = x_lo + (pointer_.x() - plot.left()) / plot.width() * x_span;
  PointSpan span;
  if (reference == nullptr || !(x_span > 0) ||
      !ReadoutPoints(reference->XValues(), x_lo, x_span / columns, x, span)) {
    HideReadout();
    return;
  }
  const double x_first = reference->XValues()[span.first];
  const double x_last = reference->XValues()[span.last];
  const QLocale locale;
  const QString dash = QStringLiteral(" \u2013 ");
  const QString header = span.Single()
                             ? QStringLiteral("Hour ") + FormatAxisValue(x_first, locale)
                             : QStringLiteral("Hours ") + FormatAxisValue(x_first, locale) + dash +
                                   FormatAxisValue(x_last, locale);
  std::vector<ChartReadout::Row> rows;
  for (const auto& series : series_) {
    if (!series->Active() || !series->Visible()) continue;
    ChartReadout::Row row{series->Title(), QStringLiteral("\u2013"),
                          series->Shown()->pen().color()};
    PointSpan own;
    if (PointsBetween(series->XValues(), x_first, x_last, own)) {
      const ValueColumn ys = series->YValues();
      if (own.Single()) {
        row.value = FormatReadoutValue(ys[own.first], locale);
      } else {
        // Over several hours: the smallest and the largest value, or the one
        // value when both print alike.
        const Extremes e = series->ExtremesBetween(own.first, own.last);
        const QString lo = FormatReadoutValue(ys[e.min], locale);
        const QString hi = FormatReadoutValue(ys[e.max], locale);
        row.value = lo == hi ? lo : lo + dash + hi;
      }
    }
    rows.push_back(std::move(row));
  }
  const double middle = (x_first + x_last) / 2;
  const double cursor_x = plot.left() + (middle - x_lo) / x_span * plot.width();
  readout_->Show(plot, std::clamp(cursor_x, plot.left(), plot.right()), pointer_, header,
                 std::move(rows));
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

QImage TChart::ChartImage() {
  const double ratio = devicePixelRatioF();
  const QSize size = viewport()->size();
  QImage image((QSizeF(size) * ratio).toSize(), QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::white);
  QPainter painter(&image);
  RenderChart(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
  painter.end();
  return image;
}

void TChart::CopyImage() { QGuiApplication::clipboard()->setImage(ChartImage()); }

bool TChart::SaveImage(const QString& path, QString* error) {
  const auto fail = [&](const QString& why) {
    if (error != nullptr) *error = why;
    return false;
  };
  if (!path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
    QImageWriter writer(path, "png");
    if (!writer.write(ChartImage())) return fail(writer.errorString());
    return true;
  }
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return fail(file.errorString());
  const QSize size = viewport()->size();
  QSvgGenerator svg;
  svg.setOutputDevice(&file);
  svg.setSize(size);
  svg.setViewBox(QRect(QPoint(0, 0), size));
  svg.setResolution(logicalDpiX());
  svg.setTitle(Title());
  QPainter painter;
  if (!painter.begin(&svg)) return fail(QStringLiteral("cannot write SVG"));
  RenderChart(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
  painter.end();
  file.close();
  if (file.error() != QFileDevice::NoError) return fail(file.errorString());
  return true;
}

TChart::FileNameFunction& TChart::AskSaveFileName() {
  static FileNameFunction function = AskForImageFile;
  return function;
}

void TChart::SaveImageAs() {
  const QString path = AskSaveFileName()(this);
  if (path.isEmpty()) return;
  QString error;
  if (SaveImage(path, &error)) return;
  const QString title = Application != nullptr ? Application->Title() : QStringLiteral("varno");
  TApplication::MessageBox()(window(), title,
                             QStringLiteral("Cannot save %1: %2.").arg(path, error));
}

// ---- The context menu.

QMenu* TChart::ContextMenu() const { return menu_; }

void TChart::OpenContextMenu(const QPoint& global) {
  if (menu_) menu_->close();
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  QAction* copy = menu->addAction(QStringLiteral("Copy image"), this, &TChart::CopyImage);
  copy->setShortcut(QKeySequence::Copy);
  QAction* save = menu->addAction(QStringLiteral("Save image\u2026"), this, &TChart::SaveImageAs);
  save->setShortcut(QKeySequence::Save);
  QAction* reset = menu->addAction(QStringLiteral("Reset zoom"), this, &TChart::ResetZoom);
  reset->setShortcut(QKeySequence(Qt::Key_Home));
  reset->setEnabled(Zoomed());
  menu->addSeparator();
  for (const auto& series : series_) {
    if (!series->Active()) continue;
    TLineSeries* s = series.get();
    QAction* item = menu->addAction(s->Title());
    item->setCheckable(true);
    item->setChecked(s->Visible());
    connect(item, &QAction::toggled, this, [s](bool on) { s->SetVisible(on); });
  }
  menu_ = menu;
  HideReadout();
  menu->popup(global);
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
  wheel_zooming_ = false;
  if (drag_ != Drag::kNone) {  // another button while one drags
    event->accept();
    return;
  }
  const QPointF at = ToChart(event->position());
  if (event->button() == Qt::LeftButton && chart_->plotArea().contains(at)) {
    drag_ = Drag::kZoom;
    drag_button_ = Qt::LeftButton;
    drag_start_ = at;
    zoom_rect_->setRect(QRectF(at, at));
    HideReadout();
    event->accept();
    return;
  }
  if (event->button() == Qt::RightButton) {
    drag_ = Drag::kRightDown;
    drag_button_ = Qt::RightButton;
    drag_start_ = at;
    drag_view_ = CurrentView();
    event->accept();
    return;
  }
  QChartView::mousePressEvent(event);
}

void TChart::mouseMoveEvent(QMouseEvent* event) {
  const QPointF at = ToChart(event->position());
  pointer_ = at;
  pointer_on_chart_ = true;
  switch (drag_) {
    case Drag::kZoom:
      zoom_rect_->setRect(QRectF(drag_start_, at).normalized());
      zoom_rect_->setVisible(true);
      event->accept();
      return;
    case Drag::kRightDown:
      if ((at - drag_start_).manhattanLength() <= kPanStartPixels) {
        event->accept();
        return;
      }
      drag_ = Drag::kPan;
      HideReadout();
      viewport()->setCursor(Qt::ClosedHandCursor);
      [[fallthrough]];
    case Drag::kPan:
      PanFromDragStart(at);
      event->accept();
      return;
    case Drag::kCancelled:
      event->accept();
      return;
    case Drag::kNone:
      break;
  }
  UpdateReadout();
  QChartView::mouseMoveEvent(event);
}

void TChart::mouseReleaseEvent(QMouseEvent* event) {
  if (drag_ == Drag::kNone || event->button() != drag_button_) {
    if (drag_ == Drag::kNone) QChartView::mouseReleaseEvent(event);
    return;
  }
  const Drag drag = drag_;
  drag_ = Drag::kNone;
  drag_button_ = Qt::NoButton;
  const QPointF end = ToChart(event->position());
  switch (drag) {
    case Drag::kZoom: {
      zoom_rect_->setVisible(false);
      const double across = end.x() - drag_start_.x();
      const double upright = end.y() - drag_start_.y();
      if (std::fabs(across) > kZoomMinimumPixels && std::fabs(upright) > kZoomMinimumPixels) {
        if (across > 0) {
          ZoomRect(QRectF(drag_start_, end));
        } else {
          UndoZoom();
        }
      }
      break;
    }
    case Drag::kRightDown:
      OpenContextMenu(event->globalPosition().toPoint());
      event->accept();
      return;
    case Drag::kPan:
      viewport()->unsetCursor();
      break;
    default:
      break;
  }
  pointer_ = end;
  UpdateReadout();
  event->accept();
}

void TChart::wheelEvent(QWheelEvent* event) {
  event->accept();
  if (drag_ != Drag::kNone) return;
  const QPoint delta = event->angleDelta();
  const bool sideways = delta.y() == 0;
  const double notches = (sideways ? delta.x() : delta.y()) / 120.0;
  if (notches == 0) return;
  if (sideways || (event->modifiers() & Qt::ShiftModifier)) {
    // Away from the user (or to the left) shows earlier hours.
    wheel_zooming_ = false;
    PanTime(-kPanStep * notches);
    return;
  }
  const QRectF plot = chart_->plotArea();
  if (plot.isEmpty()) return;
  const QPointF at = ToChart(event->position());
  const double fraction = std::clamp((at.x() - plot.left()) / plot.width(), 0.0, 1.0);
  const double anchor = bottom_.Minimum() + fraction * (bottom_.Maximum() - bottom_.Minimum());
  ZoomTime(std::pow(kZoomStep, notches), anchor);
  wheel_zooming_ = true;
}

void TChart::keyPressEvent(QKeyEvent* event) {
  wheel_zooming_ = false;
  event->accept();
  if (event->matches(QKeySequence::Copy)) {
    CopyImage();
    return;
  }
  if (event->matches(QKeySequence::Save)) {
    SaveImageAs();
    return;
  }
  const double middle = (bottom_.Minimum() + bottom_.Maximum()) / 2;
  switch (event->key()) {
    case Qt::Key_Escape:
      if (drag_ == Drag::kZoom || drag_ == Drag::kRightDown || drag_ == Drag::kPan) {
        CancelDrag();
      } else if (drag_ == Drag::kNone) {
        ResetZoom();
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
  HideReadout();
  QChartView::leaveEvent(event);
}

bool TChart::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::Leave) {
    pointer_on_chart_ = false;
    HideReadout();
  }
  return QChartView::viewportEvent(event);
}

}  // namespace varno
