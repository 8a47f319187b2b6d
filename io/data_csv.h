// The chart's data as comma-separated values, for spreadsheets and reports:
// a header line, then one line per hour: the hour, its time stamp (empty
// when there is none), and the mould index of each class as the shortest
// decimal text that reads back as the same single-precision value, with a
// full stop whatever the locale. Lines end in CR LF; a field holding a
// comma, a quote or a line end is quoted, its quotes doubled.
#ifndef VARNO_IO_DATA_CSV_H_
#define VARNO_IO_DATA_CSV_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace varno {

// Appends "hour,time stamp,<title 1>,...,<title n>" and the line end.
void AppendCsvHeader(std::span<const std::string> titles, std::string& out);

// Appends one hour's line: `hour`, `stamp` (UTF-8; nothing: an empty
// field), then `values`.
void AppendCsvRow(std::int64_t hour, std::optional<std::string_view> stamp,
                  std::span<const float> values, std::string& out);

}  // namespace varno

#endif  // VARNO_IO_DATA_CSV_H_
