#include "window/summary_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QToolTip>
#include <QVBoxLayout>

#include "window/axis_labels.h"
#include "window/chart.h"

namespace varno {

QString ChartSummary::TabSeparated() const {
  QString text;
  for (const QStringList& row : table) text += row.join(QLatin1Char('\t')) + QLatin1Char('\n');
  for (const QString& note : notes) text += note + QLatin1Char('\n');
  return text;
}

SummaryFormats WindowSummaryFormats(const QLocale& locale) {
  return {[locale](std::int32_t hour) { return FormatAxisValue(hour, locale).toStdString(); },
          [locale](float m) {
            return FormatReadoutValue(static_cast<double>(m), locale).toStdString();
          },
          [locale](double share) {
            return (locale.toString(share * 100, 'f', 1) + QStringLiteral(" %")).toStdString();
          }};
}

ChartSummary MakeChartSummary(const float* rows, std::int32_t hours,
                              const std::vector<std::string>& titles,
                              const std::vector<std::string>& notes, const QLocale& locale) {
  const auto summaries = SummariseClasses(rows, hours, static_cast<int>(titles.size()));
  const SummaryFormats formats = WindowSummaryFormats(locale);
  ChartSummary out;
  for (const auto& row : SummaryTable(summaries, titles, hours, formats)) {
    QStringList cells;
    for (const std::string& cell : row) cells << QString::fromStdString(cell);
    out.table.push_back(cells);
  }
  for (std::size_t c = 0; c < summaries.size(); ++c) {
    out.lines.push_back(
        QString::fromStdString(SummaryLine(summaries[c], titles[c], hours, formats)));
  }
  for (const std::string& note : notes) out.notes.push_back(QString::fromStdString(note));
  return out;
}

SummaryDialog::SummaryDialog(const ChartSummary& summary, QWidget* parent)
    : QDialog(parent), text_(summary.TabSeparated()), table_(new QTableWidget(this)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Summary"));
  auto* layout = new QVBoxLayout(this);

  // 1. The table: a row per class under the header, nothing to edit.
  const int rows = std::max<int>(0, static_cast<int>(summary.table.size()) - 1);
  const int columns = summary.table.empty() ? 0 : static_cast<int>(summary.table[0].size());
  table_->setRowCount(rows);
  table_->setColumnCount(columns);
  if (!summary.table.empty()) table_->setHorizontalHeaderLabels(summary.table[0]);
  table_->verticalHeader()->setVisible(false);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (int r = 0; r < rows; ++r) {
    const QStringList& cells = summary.table[static_cast<std::size_t>(r) + 1];
    for (int c = 0; c < columns && c < cells.size(); ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      if (c > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      table_->setItem(r, c, item);
    }
  }
  table_->resizeColumnsToContents();
  table_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  layout->addWidget(table_);

  // 2. The notes on the input, when there are any.
  if (!summary.notes.empty()) {
    QStringList notes;
    for (const QString& note : summary.notes) notes << note;
    auto* label = new QLabel(notes.join(QLatin1Char('\n')), this);
    label->setObjectName(QStringLiteral("notes"));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(label);
  }

  // 3. Copy and Close.
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  QPushButton* copy = buttons->addButton(QStringLiteral("Copy"), QDialogButtonBox::ActionRole);
  copy->setShortcut(QKeySequence::Copy);
  copy->setToolTip(QStringLiteral("Copy the summary as tab-separated text"));
  connect(copy, &QPushButton::clicked, this, [this] { Copy(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

void SummaryDialog::Copy() { QApplication::clipboard()->setText(text_); }

// ---- The chart's side.

void TChart::SetSummarySource(ChartSummarySource source) {
  summary_source_ = std::move(source);
  summary_.reset();
}

const ChartSummary* TChart::Summary() {
  if (!summary_ && summary_source_) summary_ = summary_source_();
  return summary_ ? &*summary_ : nullptr;
}

void TChart::OpenSummary() {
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
  for (int k = 0; k < SeriesCount() && static_cast<std::size_t>(k) < summary->lines.size(); ++k) {
    if (Series(k) == series) return summary->lines[static_cast<std::size_t>(k)];
  }
  return {};
}

bool TChart::ShowLegendTip(const QHelpEvent& event) {
  const QPointF at = ToChart(QPointF(event.pos()));
  for (int k = 0; k < SeriesCount(); ++k) {
    TLineSeries* s = Series(k);
    if (!s->Active() || !LegendEntryRect(s).contains(at)) continue;
    const QString tip = LegendTip(s);
    if (tip.isEmpty()) break;
    QToolTip::showText(event.globalPos(), tip, viewport());
    return true;
  }
  QToolTip::hideText();
  return false;
}

}  // namespace varno
