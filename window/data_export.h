// "Export data…": the chart's points as CSV (io/data_csv.h), one line per
// hour with its time stamp (TChart::HourStamp) and the value of every
// active class, shown or hidden, in series order; over the hours in view
// or over the whole record, as the user chooses.
#ifndef VARNO_WINDOW_DATA_EXPORT_H_
#define VARNO_WINDOW_DATA_EXPORT_H_

#include <QString>
#include <cstdint>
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

// How far an export has got: the hours written and all it writes. Returns
// false to cancel it.
using ExportProgress = std::function<bool(std::int64_t written, std::int64_t total)>;

// Writes the CSV to `path`, under a temporary name renamed to it once
// complete: replaced whole, or left as it was on failure or when
// `progress` (told every kProgressHours hours and at the end) cancels.
// False, with `error` set (empty when cancelled), then.
bool ExportData(TChart& chart, const QString& path, DataScope scope, QString* error = nullptr,
                const ExportProgress& progress = {});
inline constexpr std::int64_t kExportProgressHours = 65536;
// Asks which hours and where (AskDataExport), then exports with a progress
// window ("Exporting data", with Cancel) over the chart's window, which
// repaints meanwhile; a failure is shown in a box ("Cannot export <path>:
// <why>.").
void ExportDataAs(TChart& chart);

// Where ExportDataAs gets its answer (nothing: cancelled): a question for
// the hours, then a save dialog for CSV; tests replace it so that no
// dialog blocks.
using DataExportFunction = std::function<std::optional<DataExportRequest>(QWidget* parent)>;
DataExportFunction& AskDataExport();

}  // namespace varno

#endif  // VARNO_WINDOW_DATA_EXPORT_H_
