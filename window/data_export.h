// "Export data…": the chart's points as CSV (io/data_csv.h), one line per
// hour with its time stamp (TChart::HourStamp) and the value of every
// active class, shown or hidden, in series order; over the hours in view
// or over the whole record, as the user chooses.
#ifndef VARNO_WINDOW_DATA_EXPORT_H_
#define VARNO_WINDOW_DATA_EXPORT_H_

#include <QString>
#include <functional>
#include <optional>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace varno {

class TChart;

enum class DataScope { kVisibleHours, kWholeRecord };

struct DataExportRequest {
  QString path;
  DataScope scope;
};

// Writes the CSV to `path` (replaced whole, or left as it was on failure).
// False, with `error` set, on failure.
bool ExportData(TChart& chart, const QString& path, DataScope scope, QString* error = nullptr);
// Asks which hours and where (AskDataExport), then exports; a failure is
// shown in a box ("Cannot export <path>: <why>.").
void ExportDataAs(TChart& chart);

// Where ExportDataAs gets its answer (nothing: cancelled): a question for
// the hours, then a save dialog for CSV; tests replace it so that no
// dialog blocks.
using DataExportFunction = std::function<std::optional<DataExportRequest>(QWidget* parent)>;
DataExportFunction& AskDataExport();

}  // namespace varno

#endif  // VARNO_WINDOW_DATA_EXPORT_H_
