// The summary per class in the window: the "Summary" dialog (a table of
// plot/class_summary.h's texts, the notes on the input below it, and a
// button that copies both as tab-separated text), and each class's line of
// it as the tip of its legend entry. The chart works it out the first time
// it is asked for, in one pass over the record.
#ifndef VARNO_WINDOW_SUMMARY_DIALOG_H_
#define VARNO_WINDOW_SUMMARY_DIALOG_H_

#include <QDialog>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "plot/class_summary.h"

QT_BEGIN_NAMESPACE
class QTableWidget;
QT_END_NAMESPACE

namespace varno {

// The summary's texts as the window shows them.
struct ChartSummary {
  std::vector<QStringList> table;  // the header first, then one row per class
  std::vector<QString> lines;      // per class, in the order of the rows
  std::vector<QString> notes;      // the warnings on the input, if any

  // The table, one row per line with its cells joined by tabs, then each
  // note on a line of its own.
  QString TabSeparated() const;
};

// How the window writes the summary's numbers in `locale`: hours grouped
// ("1,234"), m as the read-out prints it, shares in percent with one decimal
// ("12.5 %").
SummaryFormats WindowSummaryFormats(const QLocale& locale);

// The summary of the classes titled `titles` from `rows` (as
// SummariseClasses reads them) over `hours` hours, with `notes`.
ChartSummary MakeChartSummary(const float* rows, std::int32_t hours,
                              const std::vector<std::string>& titles,
                              const std::vector<std::string>& notes, const QLocale& locale);

// Where a chart gets its summary, called once, when it is first needed.
using ChartSummarySource = std::function<ChartSummary()>;

// The dialog: non-modal, titled "Summary", deleted when closed.
class SummaryDialog : public QDialog {
 public:
  SummaryDialog(const ChartSummary& summary, QWidget* parent);

  QTableWidget* Table() const { return table_; }
  // Puts ChartSummary::TabSeparated on the clipboard (the "Copy" button,
  // Ctrl+C).
  void Copy();

 private:
  QString text_;
  QTableWidget* table_;
};

}  // namespace varno

#endif  // VARNO_WINDOW_SUMMARY_DIALOG_H_
