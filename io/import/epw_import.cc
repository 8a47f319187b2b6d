/*
 * Reads an EPW weather table into the hourly record. It skips the header lines, splits each later
 * line at commas, checks the date and hour fields, and collects the dry-bulb temperature and
 * relative humidity, flagging the missing-value markers. It then decides whether stamps keep their
 * year and turns each row into an hour count. It keeps only the rows inside --from/--until and
 * trims rows at either end that lack a quantity. Finally it passes the vectors to FillHourGaps and
 * writes the stamps. The vectors hours, has_t, has_h, lines and result's two series stay
 * index-aligned, so every filter must move or cut them together.
 */
#include "io/import/epw_import.h"

#include <climits>
#include <vector>

#include "io/import/civil_time.h"
#include "io/import/decimal_cell.h"
#include "io/import/delimited_line.h"
#include "io/import/hourly_record.h"
#include "io/import/table_import.h"

namespace varno {
namespace {

inline constexpr int kHeaderLines = 8;
// Compared for exact equality with the parsed cell, so "99.90" also counts as missing but 99.8 is
// a reading.
inline constexpr double kMissingTemperature = 99.9;
// Checked on the percent value, before it is turned into a fraction.
inline constexpr double kMissingHumidity = 999;

// One data row's date; hour 24 is the hour ending at midnight, and line is the file line used in
// messages.
struct EpwRow {
  int year;
  int month;
  int day;
  int hour;  // 1..24
  std::uint32_t line;
};

// Throws kUnreadable with a message such as "a.epw:12: field 2: '13' is not a month", naming the
// field by its 1-based number.
[[noreturn]] void FailAt(std::string_view name, long long line, int field, std::string_view cell,
                         const char* what) {
  throw ImportError(ImportError::Kind::kUnreadable, std::string(name) + ":" + std::to_string(line) +
                                                        ": field " + std::to_string(field) + ": '" +
                                                        std::string(cell) + "' " + what);
}

// Reads the 1-based field as a whole number in [low, high]: "7.0" gives 7, "7.5" fails the
// whole-number test and "13" as a month fails the range; the range is tested first, so the int
// casts only see values that fit.
int Whole(std::string_view name, long long line, const std::vector<std::string_view>& fields,
          int field, int low, int high, const char* what) {
  double value = 0;
  const std::string_view cell = fields[static_cast<std::size_t>(field - 1)];
  if (!ReadDecimalCell(cell, '.', value) || value < low || value > high ||
      value != static_cast<int>(value)) {
    FailAt(name, line, field, cell, what);
  }
  return static_cast<int>(value);
}

// Indexed by month - 1.
const char* kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

// A text shorter than nine bytes yields a shorter substring and so is never taken as EPW.
bool IsEpw(std::string_view text) { return text.substr(0, 9) == "LOCATION,"; }

void ImportEpw(std::string_view name, std::string_view text, const ImportOptions& options,
               ImportResult& result) {
  ImportReport& report = result.report;
  report.kind = "EPW weather file";
  report.delimiter = DelimiterName(Delimiter::kComma);
  report.decimal = "full stop";
  report.preamble_lines = kHeaderLines;
  report.time_form = "year, month, day, hour 1-24 (fields 1-4)";
  report.hour_ending = true;
  report.interval_seconds = 3600;
  report.temperature_unit = "°C";
  report.humidity_percent = true;
  report.humidity_reason = "EPW gives it in percent";
  // Field numbers are 1-based as in the file; the minute, the flags and field 8 are not read.
  report.columns = {{1, "year", "", ColumnRole::kTime},
                    {2, "month", "", ColumnRole::kTime},
                    {3, "day", "", ColumnRole::kTime},
                    {4, "hour", "", ColumnRole::kClock},
                    {7, "dry bulb temperature", "°C", ColumnRole::kTemperature},
                    {9, "relative humidity", "%", ColumnRole::kHumidity}};

  // Filled with one entry per data row, index-aligned with result.temperature and result.humidity.
  std::vector<EpwRow> rows;
  std::vector<char> has_t;
  std::vector<char> has_h;
  std::vector<std::uint32_t> lines;
  std::vector<std::string_view> fields;
  LineCursor cursor(text);
  std::string_view line;
  long long missing_t = 0, missing_h = 0, missing_t_line = 0, missing_h_line = 0;
  while (cursor.Next(line)) {
    const long long number = cursor.Number();
    if (number <= kHeaderLines) continue;
    SplitFields(line, Delimiter::kComma, fields);
    // A blank line gives no field and is passed over without counting as a row.
    if (fields.empty()) continue;
    // Fields 1-4, 7 and 9 are read, so a row needs at least nine.
    if (fields.size() < 9) {
      throw ImportError(ImportError::Kind::kUnreadable,
                        std::string(name) + ":" + std::to_string(number) + ": " +
                            std::to_string(fields.size()) + " fields; an EPW row has 9 or more");
    }
    EpwRow row;
    row.year = Whole(name, number, fields, 1, 0, 9999, "is not a year");
    row.month = Whole(name, number, fields, 2, 1, 12, "is not a month");
    row.day = Whole(name, number, fields, 3, 1, 31, "is not a day");
    row.hour = Whole(name, number, fields, 4, 1, 24, "is not an hour from 1 to 24");
    // The day is checked against its month with year 0 taken as 2000, and 29 February is let
    // through in any year.
    if (row.day > DaysInMonth(row.year == 0 ? 2000 : row.year, row.month) &&
        !(row.month == 2 && row.day == 29)) {
      FailAt(name, number, 3, fields[2], "is not a day of that month");
    }
    row.line = static_cast<std::uint32_t>(number);
    double t = 0;
    double h = 0;
    if (!ReadDecimalCell(fields[6], '.', t)) FailAt(name, number, 7, fields[6], "is not a number");
    if (!ReadDecimalCell(fields[8], '.', h)) FailAt(name, number, 9, fields[8], "is not a number");
    // A value equal to its marker is stored as 0.0 and flagged absent, so the gap filler replaces
    // it later.
    const bool t_present = t != kMissingTemperature;
    const bool h_present = h != kMissingHumidity;
    rows.push_back(row);
    has_t.push_back(t_present);
    has_h.push_back(h_present);
    lines.push_back(row.line);
    result.temperature.push_back(t_present ? t : 0.0);
    // Percent becomes a fraction: 65 gives 0.65.
    result.humidity.push_back(h_present ? h / 100.0 : 0.0);
  }
  if (rows.empty()) {
    throw ImportError(ImportError::Kind::kUnreadable,
                      std::string(name) + ": the EPW file has no rows");
  }
  // A typical year: the year changes other than from 31 December to 1 January.
  bool typical = false;
  // Any single year change that is not a New Year step marks the file typical: 31 March 2005
  // followed by 1 April 1998 does, 31 December 2004 followed by 1 January 2005 does not.
  for (std::size_t i = 1; i < rows.size(); ++i) {
    if (rows[i].year != rows[i - 1].year && !(rows[i - 1].month == 12 && rows[i - 1].day == 31 &&
                                              rows[i].month == 1 && rows[i].day == 1)) {
      typical = true;
    }
  }
  const bool with_year = !typical;
  if (typical) {
    report.without_year = true;
    // Keeps the first year seen for each month (index 1..12) and lists them in file order, e.g.
    // "Jan 1995, Feb 2003".
    int seen[13] = {};
    for (const EpwRow& row : rows) {
      if (seen[row.month] != 0) continue;
      seen[row.month] = row.year;
      report.years += std::string(report.years.empty() ? "" : ", ") + kMonthNames[row.month - 1] +
                      " " + std::to_string(row.year);
    }
    report.notes.push_back(
        "a typical year: its months come from different years, so the stamps "
        "are written without a year");
  }
  if (!options.columns.empty()) {
    report.notes.push_back("--columns does not apply to an EPW file");
  }
  // Each row is the hour before its stamp: hour h of day d starts at h - 1.
  std::vector<std::int64_t> hours;
  hours.reserve(rows.size());
  for (const EpwRow& row : rows) {
    const int year = with_year ? row.year : 2000;
    // Hour 1 maps to the day's hour 0 and hour 24 to hour 23; without a year every row uses 2000,
    // where 29 February exists.
    hours.push_back(DaysFromCivil(year, row.month, row.day) * 24 + row.hour - 1);
  }
  // The part asked for: the rows whose hours lie in it, in file order.
  if (!options.from.empty() || !options.until.empty()) {
    if (!with_year) {
      throw ImportError(ImportError::Kind::kBadOption,
                        std::string(name) + ": --from and --until need stamps with a year");
    }
    // A missing bound becomes the int64 extreme, so that side never drops a row.
    const std::int64_t from =
        options.from.empty() ? INT64_MIN : OptionHour("--from", options.from, false);
    const std::int64_t until =
        options.until.empty() ? INT64_MAX : OptionHour("--until", options.until, true);
    std::size_t kept = 0;
    long long outside = 0;
    long long outside_line = 0;
    // Compacts in place in file order; kept never passes i, so each write lands on an entry
    // already read.
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (hours[i] < from || hours[i] > until) {
        // Only the first dropped row's line is kept for the report.
        if (outside++ == 0) outside_line = lines[i];
        continue;
      }
      rows[kept] = rows[i], hours[kept] = hours[i], has_t[kept] = has_t[i];
      has_h[kept] = has_h[i], lines[kept] = lines[i];
      result.temperature[kept] = result.temperature[i];
      result.humidity[kept] = result.humidity[i];
      ++kept;
    }
    for (auto* v : {&has_t, &has_h}) v->resize(kept);
    rows.resize(kept), hours.resize(kept), lines.resize(kept);
    result.temperature.resize(kept), result.humidity.resize(kept);
    if (outside > 0) {
      report.dropped.push_back(
          {"outside the part asked for (--from, --until)", outside, outside_line});
    }
    if (kept == 0) {
      throw ImportError(ImportError::Kind::kUnreadable,
                        std::string(name) + ": no reading to import");
    }
  }
  // The missing values of the rows taken.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!has_t[i] && missing_t++ == 0) missing_t_line = lines[i];
    if (!has_h[i] && missing_h++ == 0) missing_h_line = lines[i];
  }
  if (missing_t)
    report.dropped.push_back(
        {"missing temperatures (99.9), filled as gaps", missing_t, missing_t_line});
  if (missing_h)
    report.dropped.push_back(
        {"missing humidities (999), filled as gaps", missing_h, missing_h_line});
  // The record runs from the first to the last row that has both.
  std::size_t begin = 0;
  std::size_t end = rows.size();
  while (begin < end && !(has_t[begin] && has_h[begin])) ++begin;
  while (end > begin && !(has_t[end - 1] && has_h[end - 1])) --end;
  if (begin == end) {
    throw ImportError(ImportError::Kind::kUnreadable,
                      std::string(name) + ": no row has both a temperature and a humidity");
  }
  // The count is the begin rows cut from the front plus size - end from the back; the line named
  // is the first row's if the front was cut, else that of the first row after the kept ones.
  if (begin > 0 || end < rows.size()) {
    report.dropped.push_back(
        {"rows before or after the rows that have both a temperature and a humidity",
         static_cast<long long>(begin + rows.size() - end),
         begin > 0 ? lines.front() : lines[end]});
    // The tail is erased first so that end still indexes the vector before the front erase shifts
    // it; rows is not cut, as it is not read again.
    auto cut = [&](auto& v) {
      v.erase(v.begin() + static_cast<std::ptrdiff_t>(end), v.end());
      v.erase(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(begin));
    };
    cut(hours), cut(has_t), cut(has_h), cut(lines), cut(result.temperature), cut(result.humidity);
  }
  // Gaps in file order; the stamps of the hours as written.
  FillHourGaps(name, hours, with_year, has_t, has_h, lines, result);
  for (const std::int64_t hour : hours) result.stamps.push_back(HourStampText(hour, with_year));
  report.hours = static_cast<long long>(hours.size());
  report.readings = report.hours;
  // Each EPW row is one hour, so readings equals hours and every hour has exactly one.
  report.least_per_hour = report.most_per_hour = 1;
  report.first_hour = result.stamps.front();
  report.last_hour = result.stamps.back();
}

}  // namespace varno
