// What an import decided, field by field (for the page's table and the Python
// module), and its text for a terminal.
#ifndef VARNO_IO_IMPORT_IMPORT_REPORT_H_
#define VARNO_IO_IMPORT_IMPORT_REPORT_H_

#include <string>
#include <vector>

namespace varno {

// What a column of the table was taken for.
enum class ColumnRole {
  kNone,
  kTime,              // date and time, or the date of a DATE+TIME pair
  kClock,             // the time of a DATE+TIME pair
  kTemperature,       // the temperature taken
  kHumidity,          // the humidity taken
  kOtherTemperature,  // a temperature of another sensor, not taken
  kOtherHumidity,     // a humidity of another sensor, not taken
};

struct ReportColumn {
  int number = 0;    // from 1
  std::string name;  // its header cell, UTF-8; empty without a header
  std::string unit;  // as found in the header ("°C", "%"), or empty
  ColumnRole role = ColumnRole::kNone;
};

// Readings or rows left out, for one reason.
struct ReportDrop {
  std::string why;
  long long count = 0;
  long long first_line = 0;  // the first line it happened on
};

struct ImportReport {
  // The file as read.
  std::string file;
  std::string kind;              // "delimited table" or "EPW weather file"
  std::string encoding;          // "UTF-8", "UTF-8 with BOM", "UTF-16LE", ..., "Latin-1"
  std::string delimiter;         // "comma", "semicolon", "tab", "spaces"
  std::string decimal;           // "full stop", "comma", or one per column
  long long preamble_lines = 0;  // lines before the header (or the data)
  long long header_line = 0;     // its line number, 0 without a header
  std::string header;            // its text
  long long footnote_lines = 0;  // lines after the data that were not data
  std::vector<ReportColumn> columns;

  // The time.
  std::string time_form;  // e.g. "day/month/year hh:mm"
  std::string day_order;  // how the day-month order was decided; empty if none
  std::string time_zone;  // the offset in the header or stamps, or "UTC" for Unix times
  long long offset_changes = 0;
  bool hour_ending = false;  // the stamps were taken as the hour's end
  bool sorted = false;       // readings out of order were sorted
  long long repeated_stamps = 0;
  bool without_year = false;  // the stamps give no year
  std::string years;          // EPW: the years the months came from

  // The quantities.
  std::string temperature_unit;        // "°C", "°F", "K"
  std::string temperature_conversion;  // empty for °C
  bool humidity_percent = false;
  std::string humidity_reason;  // why it was taken as percent, or not

  // The hours.
  long long interval_seconds = 0;  // the median step between readings
  std::string first_hour;
  std::string last_hour;
  long long hours = 0;
  long long least_per_hour = 0;  // readings per hour
  long long most_per_hour = 0;
  long long readings = 0;
  long long gaps_filled = 0;  // gaps, both quantities together
  long long temperature_gaps = 0;
  long long humidity_gaps = 0;
  long long gap_hours_filled = 0;
  long long longest_gap = 0;       // in hours
  long long unreadable_cells = 0;  // cells that did not read as numbers
  std::vector<ReportDrop> dropped;
  std::vector<std::string> notes;  // any other decision, one sentence each
};

// The report as lines for a terminal, each ending in '\n'.
std::string ReportText(const ImportReport& report);

// The role's word in the report ("time", "temperature", ...); empty for kNone.
const char* RoleName(ColumnRole role);

}  // namespace varno

#endif  // VARNO_IO_IMPORT_IMPORT_REPORT_H_
