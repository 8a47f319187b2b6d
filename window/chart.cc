#include "window/chart.h"

#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLegend>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "window/chart_accessible.h"
#include "window/chart_key_names.h"
#include "window/chart_readout.h"

namespace varno {

namespace {

ChartController::Button ButtonOf(Qt::MouseButton button) {
  if (button == Qt::LeftButton) return ChartController::Button::kLeft;
  if (button == Qt::RightButton) return ChartController::Button::kRight;
  return ChartController::Button::kOther;
}

PlotArea AreaOf(const QRectF& r) { return {r.left(), r.top(), r.width(), r.height()}; }

PixelPoint PixelOf(const QPointF& p) { return {p.x(), p.y()}; }
QPointF PointOf(const PixelPoint& p) { return {p.x, p.y}; }

}  // namespace

TChart::TChart(QWidget* parent)
    : QChartView(new QChart, parent),
      chart_(chart()),
      axes_(chart_),
      series_(chart_, this, axes_.Bottom().Shown(), axes_.Left().Shown()) {
  InstallChartAccessibility();
  chart_->setBackgroundRoundness(0);
  chart_->setMargins(QMargins(4, 4, 4, 4));
  chart_->layout()->setContentsMargins(0, 0, 0, 0);
  chart_->setTitleBrush(QBrush(Qt::black));
  chart_->legend()->setAlignment(Qt::AlignRight);
  chart_->legend()->setLabelColor(Qt::black);
  chart_->legend()->setVisible(true);
  setRenderHint(QPainter::Antialiasing, false);
  setRubberBand(QChartView::NoRubberBand);

  zoom_rect_ = new varno::ZoomRectangle;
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
    if (!refresh_.Running() && isVisible() && plot != refreshed_plot_) ScheduleRefresh();
  });
}

TChart::~TChart() {
  // Series first: each takes its shown series back from the chart.
  series_.Clear();
}

void TChart::SetTitle(const QString& title) { chart_->setTitle(title); }

QString TChart::Title() const { return chart_->title(); }

void TChart::SetChartFont(const QFont& font) {
  setFont(font);
  chart_->setTitleFont(font);
  chart_->legend()->setFont(font);
  axes_.SetFont(font);
  readout_->SetFont(font);
}

void TChart::AdoptSeries(TLineSeries* series) {
  series_.Adopt(series);
  if (isVisible()) ScheduleRefresh();
}

void TChart::ReleaseShown(TLineSeries* series) { series_.Release(series); }

void TChart::SeriesStyleChanged(TLineSeries* series) { series_.Restyle(series); }

void TChart::SeriesActiveChanged() {
  series_.Reattach();
  if (isVisible()) ScheduleRefresh();
}

void TChart::SeriesVisibleChanged(TLineSeries*) {
  series_.Relook();
  if (isVisible()) Refresh();
}

QRectF TChart::LegendEntryRect(const TLineSeries* series) const {
  return varno::LegendEntryRect(chart_, series);
}

ChartController& TChart::Control() {
  controller_.SetPlot(AreaOf(chart_->plotArea()));
  controller_.SetMaximumOffsets(axes_.Bottom().MaximumOffset, axes_.Left().MaximumOffset);
  return controller_;
}

void TChart::Follow() {
  zoom_rect_->Follow(controller_);
  if (controller_.Panning()) {
    viewport()->setCursor(Qt::ClosedHandCursor);
  } else {
    viewport()->unsetCursor();
  }
  if (!(Control().View() == axes_.Shown())) Refresh();
  UpdateReadout();
}

void TChart::Refresh() { refresh_.Run(); }

void TChart::Redraw() {
  series_.SetOnScreen(isVisible());
  axes_.Settle([this] { return Control().View(); });
  const QRectF plot = chart_->plotArea();
  const int columns = std::max(1, static_cast<int>(std::ceil(plot.width() * ColumnsPerPixel())));
  series_.ShowRange(axes_.Bottom().Minimum(), axes_.Bottom().Maximum(), columns);
  refreshed_plot_ = plot;
  // The hour under the pointer may have changed with the range.
  if (readout_->isVisible()) UpdateReadout();
}

double TChart::ColumnsPerPixel() const {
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
  const bool stepped = Control().StepBack();
  Follow();
  return stepped;
}
void TChart::HideReadoutCursor() {
  controller_.HideCursor();
  UpdateReadout();  // the pointer's read-out, if the pointer is on the plot
}

// ---- The read-out.

bool TChart::ReadoutVisible() const { return readout_->isVisible(); }

QString TChart::ReadoutText() const { return readout_->isVisible() ? readout_->Text() : QString(); }

double TChart::ReadoutCursorX() const { return readout_->CursorX(); }

QRectF TChart::ReadoutLabelRect() const { return readout_->LabelRect(); }

void TChart::HideReadout() {
  readout_->Hide();
  words_.Clear();
  NotifyReadoutChanged(this);
}

void TChart::UpdateReadout() {
  ReadoutPlace place{};
  PixelPoint label_at{};
  if (!Control().ReadoutAt(devicePixelRatioF(), place, label_at) ||
      !words_.Assemble(series_, place)) {
    HideReadout();
    return;
  }
  readout_->Show(chart_->plotArea(), words_.CursorX(), PointOf(label_at), words_.Header(),
                 words_.Rows());
  NotifyReadoutChanged(this);
}

void TChart::PointerLeft() {
  controller_.Leave();
  if (!controller_.CursorHour()) HideReadout();
}

// ---- The picture.

TChart::ScreenOnly TChart::HideScreenOnly() {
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
  if (Control().Press(ButtonOf(event->button()), PixelOf(ToChart(event->position()))) ==
      ChartController::Reply::kNotMine) {
    QChartView::mousePressEvent(event);
    return;
  }
  Follow();
  event->accept();
}

void TChart::mouseMoveEvent(QMouseEvent* event) {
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
  const QPoint delta = event->angleDelta();
  const bool sideways = delta.y() == 0;
  Control().Wheel(PixelOf(ToChart(event->position())), (sideways ? delta.x() : delta.y()) / 120.0,
                  sideways || (event->modifiers() & Qt::ShiftModifier));
  Follow();
}

void TChart::keyPressEvent(QKeyEvent* event) {
  event->accept();
  const ChartCommand command = Control().Key(KeyName(*event), ModifiersOf(*event));
  if (command == ChartCommand::kNone) {
    event->ignore();
    QChartView::keyPressEvent(event);
    return;
  }
  Follow();
  if (!FrontEndCommand(command)) return;
  // The menu opens where the pointer is on the chart, else mid-plot.
  const QPointF at = underMouse() ? pointer_ : chart_->plotArea().center();
  menu_.Run(command, viewport()->mapToGlobal(mapFromScene(chart_->mapToScene(at))));
}

void TChart::leaveEvent(QEvent* event) {
  PointerLeft();
  QChartView::leaveEvent(event);
}

bool TChart::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    ShowLegendTip(*static_cast<QHelpEvent*>(event));
    return true;
  }
  if (event->type() == QEvent::Leave) PointerLeft();
  return QChartView::viewportEvent(event);
}

}  // namespace varno
