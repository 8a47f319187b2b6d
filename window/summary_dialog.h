// The summary per class in the window: the "Summary" dialog (a table of
// plot/class_summary.h's texts, a second table of each class's periods with
// m >= 1 (plot/mould_periods.h), the notes on the input below them, and
// buttons that copy both tables as tab-separated text or export them as
// CSV), and each class's line of it as the tip of its legend entry. The
// chart works it out the first time it is asked for, in one pass over the
// record. On screen its numbers follow the user's language; copied and
// exported they are plain: a full stop, no grouping.
#ifndef VARNO_WINDOW_SUMMARY_DIALOG_H_
#define VARNO_WINDOW_SUMMARY_DIALOG_H_

#include <QDialog>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "io/input_notes.h"
#include "plot/class_summary.h"

QT_BEGIN_NAMESPACE
class QTableWidget;
QT_END_NAMESPACE

namespace varno {

// The two tables, each a header row, then its rows.
struct SummaryTables {
  std::vector<QStringList> summary;  // one row per class
  std::vector<QStringList> periods;  // one row per period, class by class
};

// The summary's texts as the window shows them.
struct ChartSummary {
  SummaryTables shown;               // numbers in the user's language
  SummaryTables plain;               // numbers with a full stop, no grouping
  std::vector<QString> lines;        // per class, in the order of the rows
  std::vector<QString> notes;        // the warnings on the input, if any, as shown
  std::vector<QString> plain_notes;  // the same with their counts ungrouped

  // The plain tables, one row per line with its cells joined by tabs, an
  // empty line between them, then each plain note on a line of its own.
  QString TabSeparated() const;
  // The plain tables as comma-separated values, an empty line between
  // them; lines end in CR LF, and a cell holding a comma, a quote or a
  // line end is quoted, its quotes doubled.
  QString CommaSeparated() const;
};

// How the window writes the summary's numbers in `locale`: hours grouped
// ("1,234"), m as the read-out prints it, shares in percent with one decimal
// ("12.5 %").
SummaryFormats WindowSummaryFormats(const QLocale& locale);
// The same numbers as copied and exported text has them: "1234", "0.417",
// "12.5 %".
SummaryFormats PlainSummaryFormats();

// The summary of the classes titled `titles` from `rows` (as
// SummariseClasses reads them) over `hours` hours, with the lines of
// `notes` on the file `notes_file`; with `stamp`, the peak, the first hour
// m >= 1 and the periods' ends are dated.
ChartSummary MakeChartSummary(const float* rows, std::int32_t hours,
                              const std::vector<std::string>& titles, const InputNotes& notes,
                              std::string_view notes_file, const QLocale& locale,
                              const HourStampLookup& stamp = {});

// Where a chart gets its summary, called once, when it is first needed.
using ChartSummarySource = std::function<ChartSummary()>;

// The dialog: non-modal, titled "Summary", deleted when closed.
class SummaryDialog : public QDialog {
 public:
  SummaryDialog(const ChartSummary& summary, QWidget* parent);

  QTableWidget* Table() const { return table_; }
  QTableWidget* PeriodsTable() const { return periods_; }
  // Puts ChartSummary::TabSeparated on the clipboard (the "Copy" button,
  // Ctrl+C).
  void Copy();
  // Writes ChartSummary::CommaSeparated to `path`, whole or not at all;
  // false, with `error` set, when it cannot.
  bool ExportCsv(const QString& path, QString* error) const;

 private:
  QString text_;
  QString csv_;
  QTableWidget* table_;
  QTableWidget* periods_;
};

}  // namespace varno

#endif  // VARNO_WINDOW_SUMMARY_DIALOG_H_
