// The program's two files at any path: a climate record read exactly as the
// program reads "Inputm.txt", and the mould index written exactly as it
// writes "Outputm.txt".
#ifndef VARNO_PYTHON_CLIMATE_FILES_H_
#define VARNO_PYTHON_CLIMATE_FILES_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "io/decimal_separator.h"
#include "model/hour_tables.h"

namespace varno::python {

// A climate record as the program stores it: hours 1..hours at elements
// 1..hours of both series (element 0 is 0), and each hour's time stamp,
// field 1 of its line in UTF-8 (at most HourStamps::kLongest bytes), at
// stamps[hour - 1]; nothing where the file no longer holds that line.
struct ClimateRecord {
  HumoOutput temperature;
  HumoOutput humidity;
  std::int32_t hours = 0;
  std::vector<std::optional<std::string>> stamps;
};

// Reads the climate file at `path` with `separator` as the decimal
// separator, as ReadClimateFile (io/climate_reader.h) does, and the stamps
// of its hours. Raises the reader's failures (io/file_errors.h).
ClimateRecord ReadClimateRecord(const std::string& path, const DecimalSeparator& separator);

// Creates or replaces the file at `path` with the lines of "Outputm.txt" for
// `hours` hours of `rows` (hour 1's six values first), with the program's
// sharing rules. Raises EInOutError; the file is closed either way.
void WriteResultFile(const std::string& path, const float* rows, std::int32_t hours);

}  // namespace varno::python

#endif  // VARNO_PYTHON_CLIMATE_FILES_H_
