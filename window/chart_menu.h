// The chart's context menu, opened by a right click or the menu key: "Copy
// image", "Save image…", "Summary…", "Export data…", "Reset zoom"
// (enabled only while zoomed), "Fit m to visible hours", then one
// check item per active series, ticked while the series is shown, that
// hides or shows it as its legend entry does.
#ifndef VARNO_WINDOW_CHART_MENU_H_
#define VARNO_WINDOW_CHART_MENU_H_

#include <QPoint>
#include <QPointer>

#include "plot/chart_key_table.h"

QT_BEGIN_NAMESPACE
class QMenu;
QT_END_NAMESPACE

namespace varno {

class TChart;

class ChartMenu {
 public:
  explicit ChartMenu(TChart* chart) : chart_(chart) {}

  // Closes the menu still open, if any, and pops up a new one at `global`
  // (screen pixels); the menu deletes itself once closed.
  void Open(const QPoint& global);
  // The menu while it is open, else null.
  QMenu* Menu() const;
  // Carries out a command of the key table that is the window's own
  // (FrontEndCommand): the picture copied or saved, the summary, the data
  // exported, the window closed, or the menu opened at `global`.
  void Run(ChartCommand command, const QPoint& global);

 private:
  TChart* chart_;
  QPointer<QMenu> menu_;
};

}  // namespace varno

#endif  // VARNO_WINDOW_CHART_MENU_H_
