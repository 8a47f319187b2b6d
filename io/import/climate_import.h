// Importing a climate record that is not an Inputm.txt: a sensor logger's
// export, a table of a simulation, an EPW weather file. The file is read as a
// delimited table (or as EPW), its time, temperature and humidity columns are
// found, the readings are converted to degrees Celsius and fractions and
// averaged per clock hour, short gaps are filled, and every decision is
// written down in the report. The one entry of the import for every front end.
#ifndef VARNO_IO_IMPORT_CLIMATE_IMPORT_H_
#define VARNO_IO_IMPORT_CLIMATE_IMPORT_H_

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "io/import/import_error.h"
#include "io/import/import_report.h"

namespace varno {

enum class DayOrder { kDecide, kDayFirst, kMonthFirst };

// What a user may overrule of the import's own choices; the defaults decide
// everything from the file.
struct ImportOptions {
  // The columns to take, as `TIME,T,RH` or `DATE+TIME,T,RH`: each a column
  // number (from 1) or a header name (as written, without case). Empty:
  // found from the header.
  std::string columns;
  DayOrder day_order = DayOrder::kDecide;
  // The source's decimal separator, '.' or ','; 0 decides per column.
  char decimal = 0;
  // The part of the record to take: an ISO date (`2024-03-01`) or date and
  // time (`2024-03-01T06:00`, `2024-03-01 06:00`). `from` is the first hour
  // taken; `until` the last (a date alone: the last hour of that day).
  // Empty: from the start, to the end.
  std::string from;
  std::string until;
};

// The hourly record: hour i's start as a stamp (`YYYY-MM-DD HH:MM`, or
// `MM-DD HH:MM` when the file gives no year), its mean temperature in degrees
// Celsius and its mean relative humidity as a fraction. The three have the
// same length, at least 1.
struct ImportResult {
  std::vector<std::string> stamps;
  std::vector<double> temperature;
  std::vector<double> humidity;
  ImportReport report;
};

// Imports the bytes of the file called `name` (used in the report and the
// failures' locations). Raises ImportError (io/import/import_error.h), located
// in the file, for a file that gives no record, and a long gap; nothing else.
ImportResult ImportClimate(std::string_view name, std::span<const char> bytes,
                           const ImportOptions& options = {});

// The record as an Inputm.txt: per hour `stamp<TAB>temperature<TAB>humidity<TAB>`
// and CR LF, the numbers as the shortest decimals that read back as the same
// doubles, with `decimal` ('.' or ',') as their separator.
std::string InputmText(const ImportResult& result, char decimal = '.');

}  // namespace varno

#endif  // VARNO_IO_IMPORT_CLIMATE_IMPORT_H_
