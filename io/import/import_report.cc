/*
 * Turns an ImportReport into lines for a terminal. The first line names the file and how it was
 * read, and each later line is indented two spaces and gives one decision. Optional lines are left
 * out when their field is empty or zero. RoleName gives each column role its word, and Interval
 * writes the median step in the largest unit that divides it exactly.
 */
#include "io/import/import_report.h"

namespace varno {
namespace {

std::string Quote(const std::string& text) { return "'" + text + "'"; }

// Tries whole hours, then whole minutes, then seconds: 7200 gives "2 hours", 1800 gives "30
// minutes", and 90 gives "90 s" because 90 % 60 is 30. A step of zero or less means there was no
// step, so a single reading.
std::string Interval(long long seconds) {
  if (seconds <= 0) return "none (one reading)";
  if (seconds % 3600 == 0)
    return std::to_string(seconds / 3600) + (seconds == 3600 ? " hour" : " hours");
  if (seconds % 60 == 0)
    return std::to_string(seconds / 60) + (seconds == 60 ? " minute" : " minutes");
  return std::to_string(seconds) + " s";
}

}  // namespace

const char* RoleName(ColumnRole role) {
  switch (role) {
    case ColumnRole::kTime:
      return "time";
    case ColumnRole::kClock:
      return "time of day";
    case ColumnRole::kTemperature:
      return "temperature";
    case ColumnRole::kHumidity:
      return "humidity";
    case ColumnRole::kOtherTemperature:
      return "another temperature, not taken";
    case ColumnRole::kOtherHumidity:
      return "another humidity, not taken";
    case ColumnRole::kNone:
      return "";
  }
  // Reached only when the role holds a value that is none of the enumerators.
  return "";
}

std::string ReportText(const ImportReport& r) {
  std::string out;
  // Only the first line is not indented; every line, the first included, ends in '\n'.
  auto line = [&out](const std::string& text) { out += "  " + text + "\n"; };
  out += r.file + ": " + r.kind + ", " + r.encoding + ", delimiter " + r.delimiter + ", decimal " +
         r.decimal + "\n";
  // An EPW file has header lines where a table has a preamble, so the label follows the kind. For
  // EPW, header_line 0 gives no "no header line" line.
  if (r.preamble_lines > 0) {
    line((r.kind == "EPW weather file" ? "header lines: " : "lines before the header: ") +
         std::to_string(r.preamble_lines));
  }
  if (r.header_line > 0) {
    line("header, line " + std::to_string(r.header_line) + ": " + r.header);
  } else if (r.kind != "EPW weather file") {
    line("no header line");
  }
  // Taken columns each end in a comma and the others each start with one. Columns 1 'Date' (time)
  // and 3 'T' (temperature) build "columns taken: 1 'Date' (time), 3 'T' (temperature)," and the
  // last comma is then removed.
  std::string taken = "columns taken:";
  std::string others;
  for (const ReportColumn& c : r.columns) {
    // Columns with no role are not listed at all.
    if (c.role == ColumnRole::kNone) continue;
    const std::string entry =
        " " + std::to_string(c.number) + (c.name.empty() ? "" : " " + Quote(c.name));
    if (c.role == ColumnRole::kOtherTemperature || c.role == ColumnRole::kOtherHumidity) {
      others += (others.empty() ? "" : ",") + entry;
    } else {
      taken += entry + " (" + RoleName(c.role) + "),";
    }
  }
  // taken always starts as "columns taken:", so the check removes only the comma after the last
  // taken column and leaves the label alone when no column was taken.
  if (!taken.empty() && taken.back() == ',') taken.pop_back();
  line(taken);
  // Other sensors get a line only when some column was found for another temperature or humidity.
  if (!others.empty()) line("other sensors, not taken (choose with --columns):" + others);
  line("time: " + r.time_form +
       (r.hour_ending ? "; stamped at the end of each hour: moved one hour back" : ""));
  if (!r.day_order.empty()) line("day and month: " + r.day_order);
  if (!r.time_zone.empty()) line("time zone: " + r.time_zone);
  if (!r.years.empty()) line("months from the years: " + r.years);
  line(
      "temperature: " + r.temperature_unit +
      (r.temperature_conversion.empty() ? "" : ", converted to °C as " + r.temperature_conversion));
  line(std::string("humidity: ") + (r.humidity_percent ? "percent, divided by 100" : "a fraction") +
       (r.humidity_reason.empty() ? "" : " (" + r.humidity_reason + ")"));
  line("interval: " + Interval(r.interval_seconds) + " (the median step)");
  if (r.sorted) line("readings out of time order were sorted");
  if (r.repeated_stamps > 0)
    line("repeated stamps: " + std::to_string(r.repeated_stamps) + " (both readings counted)");
  line("hours: " + std::to_string(r.hours) + ", from " + r.first_hour + " to " + r.last_hour +
       (r.without_year ? " (no year in the file)" : ""));
  line("readings: " + std::to_string(r.readings) + ", " + std::to_string(r.least_per_hour) +
       " to " + std::to_string(r.most_per_hour) + " an hour");
  // The breakdown in parentheses is written only when some gap was filled; "hour)" is singular
  // only when the longest gap is exactly 1.
  line("gaps filled: " + std::to_string(r.gaps_filled) +
       (r.gaps_filled
            ? " (temperature " + std::to_string(r.temperature_gaps) + ", humidity " +
                  std::to_string(r.humidity_gaps) + "; " + std::to_string(r.gap_hours_filled) +
                  " hours, the longest " + std::to_string(r.longest_gap) +
                  (r.longest_gap == 1 ? " hour)" : " hours)")
            : ""));
  // One line per reason for leaving something out, in the order the importer pushed them into
  // dropped.
  for (const ReportDrop& d : r.dropped) {
    line("left out: " + std::to_string(d.count) + " " + d.why + ", the first on line " +
         std::to_string(d.first_line));
  }
  if (r.footnote_lines > 0)
    line("lines after the data, not read: " + std::to_string(r.footnote_lines));
  for (const std::string& note : r.notes) line("note: " + note);
  return out;
}

}  // namespace varno
