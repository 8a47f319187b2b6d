/*
 * Builds the chart's context menu and runs the same commands from keys. Open makes a fresh menu
 * each time, closing any still open, with actions whose shortcuts show the chart's keys and one
 * checkable item per active series. Run sends a ChartCommand straight to the chart or the export
 * functions.
 */
#include "window/chart_menu.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

#include "window/chart.h"
#include "window/chart_export.h"
#include "window/data_export.h"

namespace varno {

QMenu* ChartMenu::Menu() const { return menu_; }

void ChartMenu::Open(const QPoint& global) {
  // WA_DeleteOnClose makes closing the old menu delete it too.
  if (menu_) menu_->close();
  TChart* chart = chart_;
  auto* menu = new QMenu(chart);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  // The shortcuts shown are the chart's own keys (TChart::keyPressEvent).
  QAction* copy =
      menu->addAction(QStringLiteral("Copy image"), chart, [chart] { CopyChartImage(*chart); });
  copy->setShortcut(QKeySequence::Copy);
  QAction* save = menu->addAction(QStringLiteral("Save image\u2026"), chart,
                                  [chart] { SaveChartImageAs(*chart); });
  save->setShortcut(QKeySequence::Save);
  QAction* summary = menu->addAction(QStringLiteral("Summary\u2026"), chart, &TChart::OpenSummary);
  summary->setShortcut(TChart::kSummaryKey);
  QAction* data = menu->addAction(QStringLiteral("Export data\u2026"), chart,
                                  [chart] { ExportDataAs(*chart); });
  data->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  QAction* reset = menu->addAction(QStringLiteral("Reset zoom"), chart, &TChart::ResetZoom);
  reset->setShortcut(QKeySequence(Qt::Key_Home));
  // Resetting is offered only while the chart is zoomed.
  reset->setEnabled(chart->Zoomed());
  QAction* fit =
      menu->addAction(QStringLiteral("Fit m to visible hours"), chart, &TChart::FitValueAxis);
  fit->setShortcut(QKeySequence(Qt::Key_F));
  menu->addSeparator();
  for (int k = 0; k < chart->SeriesCount(); ++k) {
    TLineSeries* s = chart->Series(k);
    if (!s->Active()) continue;
    QAction* item = menu->addAction(s->Title());
    item->setCheckable(true);
    item->setChecked(s->Visible());
    // The check mark sets the series' visibility; it is read again when the menu next opens.
    QObject::connect(item, &QAction::toggled, chart, [s](bool on) { s->SetVisible(on); });
  }
  menu_ = menu;
  // popup returns at once; the menu deletes itself once closed.
  menu->popup(global);
}

void ChartMenu::Run(ChartCommand command, const QPoint& global) {
  switch (command) {
    case ChartCommand::kCopyImage:
      CopyChartImage(*chart_);
      return;
    case ChartCommand::kSaveImage:
      SaveChartImageAs(*chart_);
      return;
    case ChartCommand::kSummary:
      chart_->OpenSummary();
      return;
    case ChartCommand::kExportData:
      ExportDataAs(*chart_);
      return;
    case ChartCommand::kClose:
      chart_->window()->close();
      return;
    case ChartCommand::kMenu:
      chart_->OpenContextMenu(global);
      return;
    // Any other command does nothing here.
    default:
      return;
  }
}

}  // namespace varno
