/*
 * Exports the chart's points as CSV. ExportData collects the active series and takes the hours
 * from the first one, narrowing them to the bottom axis's range for the visible scope. It builds
 * the text in chunks and writes through QSaveFile, so the target is replaced only on commit.
 * ExportDataAs gets its request from the replaceable AskDataExport, runs the export under a
 * progress window and reports failures. A cancel or a failure leaves the existing file untouched.
 */
#include "window/data_export.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSaveFile>
#include <cstdint>
#include <string>
#include <vector>

#include "io/data_csv.h"
#include "plot/readout.h"
#include "window/application.h"
#include "window/chart.h"
#include "window/form.h"  // the main form Application holds

namespace varno {

namespace {

// Written to the file whenever this much has gathered.
constexpr std::size_t kChunk = std::size_t{1} << 20;

std::optional<DataExportRequest> AskForExport(QWidget* parent) {
  QMessageBox question(QMessageBox::Question, QStringLiteral("Export data"),
                       QStringLiteral("Export which hours?"), QMessageBox::Cancel, parent);
  QPushButton* visible =
      question.addButton(QStringLiteral("Visible hours"), QMessageBox::AcceptRole);
  QPushButton* whole = question.addButton(QStringLiteral("Whole record"), QMessageBox::AcceptRole);
  question.setDefaultButton(whole);
  question.exec();
  // Closing the box or pressing Cancel clicks neither hours button, and that ends the export.
  if (question.clickedButton() != visible && question.clickedButton() != whole) {
    return std::nullopt;
  }
  QFileDialog dialog(parent, QStringLiteral("Export data as CSV"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilters({QStringLiteral("CSV file (*.csv)")});
  dialog.setDefaultSuffix(QStringLiteral("csv"));
  dialog.selectFile(QStringLiteral("varno.csv"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return DataExportRequest{dialog.selectedFiles().value(0), question.clickedButton() == visible
                                                                ? DataScope::kVisibleHours
                                                                : DataScope::kWholeRecord};
}

}  // namespace

bool ExportData(TChart& chart, const QString& path, DataScope scope, QString* error,
                const ExportProgress& progress) {
  const auto fail = [&](const QString& why) {
    if (error != nullptr) *error = why;
    return false;
  };
  std::vector<TLineSeries*> series;
  std::vector<std::string> titles;
  for (int k = 0; k < chart.SeriesCount(); ++k) {
    if (!chart.Series(k)->Active()) continue;
    series.push_back(chart.Series(k));
    titles.push_back(chart.Series(k)->Title().toStdString());
  }
  QSaveFile file(path);
  // An uncommitted QSaveFile discards its temporary file when destroyed, so each early return here
  // and below leaves `path` as it was.
  if (!file.open(QIODevice::WriteOnly)) return fail(file.errorString());
  std::string text;
  AppendCsvHeader(titles, text);
  // The hours are those of the first class; the series share them.
  PointSpan span{0, 0};
  // With no active series, or an empty first one, only the header line is written.
  bool any = !series.empty() && series[0]->Count() > 0;
  if (any) {
    const ValueColumn xs = series[0]->XValues();
    span = {0, xs.size() - 1};
    if (scope == DataScope::kVisibleHours) {
      // When no point falls between the axis bounds, any turns false and the file holds just the
      // header.
      any = PointsBetween(xs, chart.BottomAxis().Minimum(), chart.BottomAxis().Maximum(), span);
    }
  }
  std::vector<ValueColumn> ys;
  for (TLineSeries* s : series) ys.push_back(s->YValues());
  std::vector<float> values(series.size());
  const ValueColumn xs = any ? series[0]->XValues() : ValueColumn();
  const std::int64_t total =
      any ? static_cast<std::int64_t>(span.last) - static_cast<std::int64_t>(span.first) + 1 : 0;
  // Progress is asked at zero first, so cancelling before the first row writes nothing.
  if (progress && !progress(0, total)) {
    file.cancelWriting();
    return fail(QString());
  }
  for (std::size_t i = span.first; any && i <= span.last; ++i) {
    const auto written = static_cast<std::int64_t>(i - span.first);
    // Progress is asked again every kExportProgressHours rows, at 65536, 131072 and so on, never
    // at row 0.
    if (progress && written > 0 && written % kExportProgressHours == 0 &&
        !progress(written, total)) {
      // Nothing is left behind: the temporary file goes.
      file.cancelWriting();
      return fail(QString());
    }
    for (std::size_t c = 0; c < ys.size(); ++c) {
      // A series shorter than the first contributes 0 for its missing hours.
      values[c] = i < ys[c].size() ? static_cast<float>(ys[c][i]) : 0.0f;
    }
    // The hour is the x value truncated toward zero, then narrowed to int for the stamp lookup.
    const auto hour = static_cast<std::int64_t>(xs[i]);
    const std::optional<QString> stamp = chart.HourStamp(static_cast<int>(hour));
    QByteArray utf8;
    std::optional<std::string_view> stamp_text;
    if (stamp) {
      utf8 = stamp->toUtf8();
      stamp_text = std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    }
    AppendCsvRow(hour, stamp_text, values, text);
    // The text is flushed each time it reaches 1 MiB, which bounds its size whatever the record's
    // length.
    if (text.size() >= kChunk) {
      if (file.write(text.data(), static_cast<qint64>(text.size())) < 0) {
        return fail(file.errorString());
      }
      text.clear();
    }
  }
  if (file.write(text.data(), static_cast<qint64>(text.size())) < 0) {
    return fail(file.errorString());
  }
  if (!file.commit()) return fail(file.errorString());
  // This is the final report. Its answer is ignored because the file is already committed.
  if (progress) progress(total, total);
  return true;
}

void ExportDataAs(TChart& chart) {
  const std::optional<DataExportRequest> request = AskDataExport()(&chart);
  if (!request) return;
  QString error;
  // A whole long record takes seconds: a progress window over the chart's,
  // which repaints meanwhile (the closed file dialog's place too), and whose
  // Cancel stops the export with nothing written.
  QProgressDialog progress(QStringLiteral("Exporting data to %1\u2026").arg(request->path),
                           QStringLiteral("Cancel"), 0, 1000, chart.window());
  progress.setWindowTitle(QStringLiteral("Exporting data"));
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(500);
  progress.setAutoClose(false);
  progress.setAutoReset(false);
  // Lets the window repaint where the file dialog was before the export starts.
  QCoreApplication::processEvents();
  const bool done =
      ExportData(chart, request->path, request->scope, &error,
                 [&progress](std::int64_t written, std::int64_t total) {
                   // Progress is scaled to 0–1000: 65536 of 200000 hours shows 327, and a total of
                   // 0 shows full.
                   progress.setValue(total > 0 ? static_cast<int>(written * 1000 / total) : 1000);
                   QCoreApplication::processEvents();
                   return !progress.wasCanceled();
                 });
  progress.close();
  // Cancelled (no error): nothing to tell.
  if (done || error.isEmpty()) return;
  // The application's title, or "varno" when there is no application object.
  const QString title = Application != nullptr ? Application->Title() : QStringLiteral("varno");
  TApplication::MessageBox()(chart.window(), title,
                             QStringLiteral("Cannot export %1: %2.").arg(request->path, error),
                             QString());
}

DataExportFunction& AskDataExport() {
  // Initialised once. Tests assign a new function through the returned reference.
  static DataExportFunction function = AskForExport;
  return function;
}

}  // namespace varno
