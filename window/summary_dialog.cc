/*
 * Builds a class-by-class summary twice: once with locale numbers for the screen, and once with
 * plain numbers for copying and CSV. It presents the summary in a dialog of two read-only tables,
 * the notes and Copy and Export buttons. TChart builds the summary lazily from its source, caches
 * it until the source changes, opens one dialog on it, and uses each class's line as its legend
 * entry's tip.
 */
#include "window/summary_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QTableWidget>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <optional>

#include "plot/mould_periods.h"
#include "window/application.h"
#include "window/axis_labels.h"
#include "window/chart.h"
#include "window/form.h"  // the main form Application holds

namespace varno {

namespace {

// Each row's cells pass through `cell` and are joined by `separator`, and every row, the last
// included, ends with `line_end`.
QString Joined(const std::vector<QStringList>& table, QChar separator,
               const std::function<QString(const QString&)>& cell, const QString& line_end) {
  QString text;
  for (const QStringList& row : table) {
    QStringList cells;
    for (const QString& c : row) cells << cell(c);
    text += cells.join(separator) + line_end;
  }
  return text;
}

// A cell is quoted only when it holds a comma, a quote, a CR or an LF; quotes inside are doubled,
// so a"b becomes "a""b".
QString CsvCell(const QString& cell) {
  if (!cell.contains(QLatin1Char(',')) && !cell.contains(QLatin1Char('"')) &&
      !cell.contains(QLatin1Char('\n')) && !cell.contains(QLatin1Char('\r'))) {
    return cell;
  }
  QString quoted = cell;
  quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

std::vector<QStringList> Texts(const std::vector<std::vector<std::string>>& table) {
  std::vector<QStringList> out;
  for (const auto& row : table) {
    QStringList cells;
    for (const std::string& cell : row) cells << QString::fromStdString(cell);
    out.push_back(cells);
  }
  return out;
}

// A read-only table of `rows` (header first), numbers right-aligned.
QTableWidget* MakeTable(const std::vector<QStringList>& rows_with_header, QWidget* parent) {
  auto* table = new QTableWidget(parent);
  // The first entry is the header, so the data row count is one less, clamped at zero when empty.
  // The header's width sets the column count, so extra cells are dropped and short rows leave
  // empty cells.
  const int rows = std::max<int>(0, static_cast<int>(rows_with_header.size()) - 1);
  const int columns = rows_with_header.empty() ? 0 : static_cast<int>(rows_with_header[0].size());
  table->setRowCount(rows);
  table->setColumnCount(columns);
  if (!rows_with_header.empty()) table->setHorizontalHeaderLabels(rows_with_header[0]);
  table->verticalHeader()->setVisible(false);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (int r = 0; r < rows; ++r) {
    const QStringList& cells = rows_with_header[static_cast<std::size_t>(r) + 1];
    for (int c = 0; c < columns && c < cells.size(); ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      // Column 0 keeps the default alignment; all later columns are taken to hold numbers.
      if (c > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      table->setItem(r, c, item);
    }
  }
  table->resizeColumnsToContents();
  return table;
}

}  // namespace

QString ChartSummary::TabSeparated() const {
  const auto same = [](const QString& c) { return c; };
  const QString lf = QStringLiteral("\n");
  // Joined already ends each row with a line feed, so the extra one between the tables makes an
  // empty line.
  QString text = Joined(plain.summary, QLatin1Char('\t'), same, lf) + lf +
                 Joined(plain.periods, QLatin1Char('\t'), same, lf);
  for (const QString& note : plain_notes) text += note + lf;
  return text;
}

QString ChartSummary::CommaSeparated() const {
  const QString crlf = QStringLiteral("\r\n");
  // The notes are left out of the CSV; only the copied text carries them.
  return Joined(plain.summary, QLatin1Char(','), CsvCell, crlf) + crlf +
         Joined(plain.periods, QLatin1Char(','), CsvCell, crlf);
}

SummaryFormats WindowSummaryFormats(const QLocale& locale) {
  return {[locale](std::int32_t hour) { return FormatAxisValue(hour, locale).toStdString(); },
          [locale](float m) {
            return FormatReadoutValue(static_cast<double>(m), locale).toStdString();
          },
          [locale](double share) {
            // A share of 0.125 becomes 12.5, with one decimal and the locale's decimal mark,
            // followed by " %".
            return (locale.toString(share * 100, 'f', 1) + QStringLiteral(" %")).toStdString();
          }};
}

SummaryFormats PlainSummaryFormats() {
  // The C locale gives a full stop as the decimal mark, and OmitGroupSeparator keeps 1234
  // ungrouped; hours skip the locale entirely through std::to_string.
  QLocale plain = QLocale::c();
  plain.setNumberOptions(QLocale::OmitGroupSeparator);
  return {
      [](std::int32_t hour) { return std::to_string(hour); },
      [plain](float m) { return FormatReadoutValue(static_cast<double>(m), plain).toStdString(); },
      [plain](double share) {
        return (plain.toString(share * 100, 'f', 1) + QStringLiteral(" %")).toStdString();
      }};
}

ChartSummary MakeChartSummary(const float* rows, std::int32_t hours,
                              const std::vector<std::string>& titles, const InputNotes& notes,
                              std::string_view notes_file, const QLocale& locale,
                              const HourStampLookup& stamp) {
  const int classes = static_cast<int>(titles.size());
  const auto summaries = SummariseClasses(rows, hours, classes);
  const auto periods = FindMouldPeriods(rows, hours, classes);
  // Each hour's stamp read once, for both tables' texts.
  std::map<std::int32_t, std::optional<std::string>> stamps;
  // Without `stamp`, `once` stays empty, so the tables get no lookup and date nothing. With it,
  // the map caches each hour's result, a missing stamp included, across all four table builds.
  HourStampLookup once;
  if (stamp) {
    once = [&stamps, &stamp](std::int32_t hour) {
      const auto found = stamps.find(hour);
      if (found != stamps.end()) return found->second;
      return stamps.emplace(hour, stamp(hour)).first->second;
    };
  }
  const SummaryFormats shown = WindowSummaryFormats(locale);
  const SummaryFormats plain = PlainSummaryFormats();
  ChartSummary out;
  // The same summaries and periods feed both the shown and the plain tables; only the formats
  // differ.
  out.shown.summary = Texts(SummaryTable(summaries, titles, hours, shown, once));
  out.plain.summary = Texts(SummaryTable(summaries, titles, hours, plain, once));
  out.shown.periods = Texts(PeriodsTable(periods, titles, shown, once));
  out.plain.periods = Texts(PeriodsTable(periods, titles, plain, once));
  // One line per summarised class, with its title taken at the same index, for the legend tips.
  for (std::size_t c = 0; c < summaries.size(); ++c) {
    out.lines.push_back(QString::fromStdString(SummaryLine(summaries[c], titles[c], hours, shown)));
  }
  // The notes' counts grouped as the window groups its numbers.
  const std::string group = locale.numberOptions().testFlag(QLocale::OmitGroupSeparator)
                                ? std::string()
                                : locale.groupSeparator().toStdString();
  // The shown notes group their counts with the locale's separator, or with none when the locale
  // omits grouping; the plain notes always get an empty separator.
  for (const std::string& note : notes.Lines(notes_file, group)) {
    out.notes.push_back(QString::fromStdString(note));
  }
  for (const std::string& note : notes.Lines(notes_file, "")) {
    out.plain_notes.push_back(QString::fromStdString(note));
  }
  return out;
}

SummaryDialog::SummaryDialog(const ChartSummary& summary, QWidget* parent)
    : QDialog(parent),
      text_(summary.TabSeparated()),
      csv_(summary.CommaSeparated()),
      table_(MakeTable(summary.shown.summary, this)),
      periods_(MakeTable(summary.shown.periods, this)) {
  // The dialog deletes itself when closed, and its tables and labels go with it as its children.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Summary"));
  auto* layout = new QVBoxLayout(this);

  // 1. The table: a row per class under the header, nothing to edit.
  table_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  layout->addWidget(table_);

  // 2. The periods with m >= 1, under their own heading.
  auto* heading = new QLabel(QStringLiteral("Periods with m ≥ 1"), this);
  heading->setBuddy(periods_);
  layout->addWidget(heading);
  periods_->setObjectName(QStringLiteral("periods"));
  // Room for the header and at least four rows, each row counted as at least one pixel high.
  periods_->setMinimumHeight(periods_->horizontalHeader()->sizeHint().height() +
                             4 * std::max(1, periods_->verticalHeader()->defaultSectionSize()));
  layout->addWidget(periods_, 1);

  // 3. The notes on the input, when there are any.
  if (!summary.notes.empty()) {
    QStringList notes;
    for (const QString& note : summary.notes) notes << note;
    auto* label = new QLabel(notes.join(QLatin1Char('\n')), this);
    label->setObjectName(QStringLiteral("notes"));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(label);
  }

  // 4. Copy, Export and Close.
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  QPushButton* copy = buttons->addButton(QStringLiteral("Copy"), QDialogButtonBox::ActionRole);
  copy->setShortcut(QKeySequence::Copy);
  copy->setToolTip(QStringLiteral("Copy both tables as tab-separated text"));
  connect(copy, &QPushButton::clicked, this, [this] { Copy(); });
  QPushButton* save =
      buttons->addButton(QStringLiteral("&Export CSV…"), QDialogButtonBox::ActionRole);
  save->setToolTip(QStringLiteral("Save both tables as comma-separated values"));
  connect(save, &QPushButton::clicked, this, [this] {
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Export summary as CSV"), QStringLiteral("varno-summary.csv"),
        QStringLiteral("CSV file (*.csv)"), nullptr, QFileDialog::DontUseNativeDialog);
    // An empty path means the file dialog was cancelled; nothing is written or reported.
    if (path.isEmpty()) return;
    QString error;
    if (ExportCsv(path, &error)) return;
    // The message box's title falls back to "varno" when there is no Application.
    const QString title = Application != nullptr ? Application->Title() : QStringLiteral("varno");
    TApplication::MessageBox()(this, title,
                               QStringLiteral("Cannot export %1: %2.").arg(path, error), QString());
  });
  // The Close button emits rejected; reject closes the dialog, and WA_DeleteOnClose then deletes
  // it.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  // Wide enough for the whole summary table where the screen allows (a
  // dialog's own size stops at two thirds of the screen).
  const QMargins m = layout->contentsMargins();
  // The table's preferred width plus the layout's side margins, capped at nine tenths of the
  // available screen width; for example, a 1500-pixel table on a 1600-pixel screen gets 1440. The
  // result is never narrower than the dialog's own size hint.
  int width = table_->sizeHint().width() + m.left() + m.right();
  if (const QScreen* screen = this->screen()) {
    width = std::min(width, screen->availableGeometry().width() * 9 / 10);
  }
  resize(std::max(width, sizeHint().width()), sizeHint().height());
}

bool SummaryDialog::ExportCsv(const QString& path, QString* error) const {
  // QSaveFile writes to a temporary file and replaces `path` only on commit. A failed open, a
  // short write or a failed commit therefore leaves any existing file as it was.
  QSaveFile file(path);
  const QByteArray bytes = csv_.toUtf8();
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    if (error != nullptr) *error = file.errorString();
    return false;
  }
  return true;
}

void SummaryDialog::Copy() { QApplication::clipboard()->setText(text_); }

// ---- The chart's side.

void TChart::SetSummarySource(ChartSummarySource source) {
  // A new source drops the cached summary, so the next Summary call rebuilds it from that source.
  summary_source_ = std::move(source);
  summary_.reset();
}

const ChartSummary* TChart::Summary() {
  // Built at most once per source; with no source, the result is null.
  if (!summary_ && summary_source_) summary_ = summary_source_();
  return summary_ ? &*summary_ : nullptr;
}

void TChart::OpenSummary() {
  // An open dialog is brought to the front instead of a second one being made.
  if (summary_dialog_) {
    summary_dialog_->raise();
    summary_dialog_->activateWindow();
    return;
  }
  const ChartSummary* summary = Summary();
  if (summary == nullptr) return;
  summary_dialog_ = new SummaryDialog(*summary, this);
  summary_dialog_->show();
}

QDialog* TChart::SummaryWindow() const { return summary_dialog_; }

QString TChart::LegendTip(const TLineSeries* series) {
  const ChartSummary* summary = Summary();
  if (summary == nullptr) return {};
  // Series index k matches line k of the summary; the loop stops at whichever list is shorter and
  // gives no tip past it.
  for (int k = 0; k < SeriesCount() && static_cast<std::size_t>(k) < summary->lines.size(); ++k) {
    if (Series(k) == series) return summary->lines[static_cast<std::size_t>(k)];
  }
  return {};
}

bool TChart::ShowLegendTip(const QHelpEvent& event) {
  // The event position is mapped to chart coordinates, where the legend entries' rectangles are.
  const QPointF at = ToChart(QPointF(event.pos()));
  for (int k = 0; k < SeriesCount(); ++k) {
    TLineSeries* s = Series(k);
    if (!s->Active() || !LegendEntryRect(s).contains(at)) continue;
    const QString tip = LegendTip(s);
    // An entry without a tip ends the search, and any tooltip is hidden instead.
    if (tip.isEmpty()) break;
    QToolTip::showText(event.globalPos(), tip, viewport());
    return true;
  }
  QToolTip::hideText();
  return false;
}

}  // namespace varno
