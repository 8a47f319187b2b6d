/*
 * Reads a delimited text table into timed readings and a report, then hands them to
 * BuildHourlyRecord. SniffTable finds the layout. The columns come from --columns, or from what
 * the sample cells read as and from the header words. Each data row then yields one reading. A
 * Unix or ISO stamp gives the reading its time at once. A numeric date waits until the day-month
 * order has been decided over the whole column and, when dates have no year, until years have been
 * assigned. Counts of skipped lines and of empty or unreadable cells go into report.dropped, and
 * each failure throws ImportError with a kind that tells the front end what to ask of the user.
 */
#include "io/import/table_import.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "io/import/civil_time.h"
#include "io/import/decimal_cell.h"
#include "io/import/delimited_line.h"
#include "io/import/header_words.h"
#include "io/import/hourly_record.h"
#include "io/import/table_sniffer.h"
#include "io/import/time_stamp.h"

namespace varno {
namespace {

// How the time column reads.
enum class TimeKind { kStamp, kDateAndClock, kUnixSeconds, kUnixMillis };

// Column indexes count from 0, and −1 means none; clock is set only with kDateAndClock.
struct Columns {
  TimeKind time_kind = TimeKind::kStamp;
  int time = -1;   // the stamp, or the date of a pair, or the Unix time
  int clock = -1;  // the time of a pair
  int temperature = -1;
  int humidity = -1;
};

[[noreturn]] void Fail(std::string_view name, ImportError::Kind kind, const std::string& what) {
  throw ImportError(kind, std::string(name) + ": " + what);
}

[[noreturn]] void FailAt(std::string_view name, long long line, int field, std::string_view cell,
                         const char* what) {
  // Fields are counted from 1 in the message, for example "sensor.csv:12: field 2: '25:99' is not
  // a time".
  throw ImportError(ImportError::Kind::kUnreadable, std::string(name) + ":" + std::to_string(line) +
                                                        ": field " + std::to_string(field + 1) +
                                                        ": '" + std::string(cell) + "' " + what);
}

std::string Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return std::string(s);
}

std::string LowerAscii(std::string_view s) {
  std::string lower(s);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// Unix seconds (whole, or with a fraction) or whole milliseconds.
bool ReadsAsUnix(std::string_view cell, double& value) {
  // Values from 1e8 up to 1e14 are taken. Below 1e11 a fraction is allowed, as seconds; from 1e11
  // the value must be whole, and SetTimeKind takes it as milliseconds. So 1.7e9 reads as seconds
  // and 1.7e12 as milliseconds.
  return ReadDecimalCell(cell, '.', value) && value >= 1e8 && value < 1e14 &&
         (value < 1e11 || value == std::floor(value));
}

// Whether the sample's non-empty cells of column `c` read as `reads` says:
// four in five of them, or with `majority` more than half (half will do
// under a header that names a time).
template <class Reads>
bool MostlyReads(const TableLayout& layout, int c, Reads reads, bool majority = false) {
  int cells = 0;
  int good = 0;
  for (const auto& row : layout.sample) {
    const std::string_view cell = row[static_cast<std::size_t>(c)];
    if (Trimmed(cell).empty()) continue;
    ++cells;
    good += reads(cell);
  }
  // Blank cells count neither way; a column with no readable cell never passes.
  if (cells == 0 || good == 0) return false;
  // Four in five means 8 good of 10 pass and 7 do not. With majority, 6 of 10 pass, and 5 of 10
  // pass only when the header names a time.
  if (!majority) return good * 5 >= cells * 4;
  const bool named_time =
      ReadHeaderCell(layout.names[static_cast<std::size_t>(c)]).meaning == HeaderMeaning::kTime;
  return good * 2 > cells || (named_time && good * 2 >= cells);
}

bool IsStampColumn(const TableLayout& layout, int c, bool majority = false) {
  return MostlyReads(
      layout, c,
      [](std::string_view cell) {
        RawStamp stamp;
        const int shape = ReadDateTime(cell, stamp);
        // The shape must be nonzero with the kDate bit clear; a cell with that bit set is a date
        // alone, which belongs to a DATE+TIME pair.
        return shape != 0 && (shape & static_cast<int>(StampShape::kDate)) == 0;
      },
      majority);
}
bool IsDateColumn(const TableLayout& layout, int c, bool majority = false) {
  return MostlyReads(
      layout, c,
      [](std::string_view cell) {
        RawStamp stamp;
        return (ReadDateTime(cell, stamp) & static_cast<int>(StampShape::kDate)) != 0;
      },
      majority);
}
bool IsClockColumn(const TableLayout& layout, int c, bool majority = false) {
  return MostlyReads(
      layout, c, [](std::string_view cell) { return ReadClock(cell) >= 0; }, majority);
}
bool IsUnixColumn(const TableLayout& layout, int c, bool majority = false) {
  return MostlyReads(
      layout, c,
      [](std::string_view cell) {
        double value;
        return ReadsAsUnix(cell, value);
      },
      majority);
}
bool IsNumberColumn(const TableLayout& layout, int c) {
  return MostlyReads(layout, c, [&](std::string_view cell) {
    double value;
    return ReadDecimalCell(cell, layout.decimal[static_cast<std::size_t>(c)], value);
  });
}

void SetTimeKind(const TableLayout& layout, Columns& columns) {
  double value = 0;
  // One sample cell of 1e11 or more makes the whole column milliseconds; otherwise it is seconds.
  columns.time_kind = TimeKind::kUnixSeconds;
  for (const auto& row : layout.sample) {
    if (ReadsAsUnix(row[static_cast<std::size_t>(columns.time)], value) && value >= 1e11) {
      columns.time_kind = TimeKind::kUnixMillis;
    }
  }
}

// The time columns, from what their cells hold: four in five of the
// sample's cells read; else (a few rows, one of them wrong) the most of them,
// and the rows that do not read fail, located, as they come.
bool FindTime(const TableLayout& layout, Columns& columns) {
  // The strict pass covers every column and every kind before the looser majority pass is tried.
  // Within each pass, a stamp column comes first, then a date column followed by a clock column,
  // then Unix time.
  for (const bool majority : {false, true}) {
    for (int c = 0; c < layout.columns; ++c) {
      if (IsStampColumn(layout, c, majority)) {
        columns.time = c;
        return true;
      }
    }
    for (int c = 0; c + 1 < layout.columns; ++c) {
      if (IsDateColumn(layout, c, majority) && IsClockColumn(layout, c + 1, majority)) {
        columns.time_kind = TimeKind::kDateAndClock;
        columns.time = c;
        columns.clock = c + 1;
        return true;
      }
    }
    for (int c = 0; c < layout.columns; ++c) {
      if (IsUnixColumn(layout, c, majority)) {
        columns.time = c;
        SetTimeKind(layout, columns);
        return true;
      }
    }
  }
  return false;
}

int ColumnByWord(std::string_view name, const TableLayout& layout, std::string_view word) {
  const std::string want = LowerAscii(Trimmed(word));
  int number = 0;
  const bool numeric = !want.empty() && std::all_of(want.begin(), want.end(),
                                                    [](char ch) { return ch >= '0' && ch <= '9'; });
  if (numeric) {
    // Six or more digits become 0, so std::stoi cannot overflow, and the word then falls through
    // to the failure below.
    number = want.size() < 6 ? std::stoi(want) : 0;
    if (number >= 1 && number <= layout.columns) return number - 1;
  } else {
    for (int c = 0; c < layout.columns; ++c) {
      if (LowerAscii(Trimmed(layout.names[static_cast<std::size_t>(c)])) == want) return c;
    }
  }
  std::string names;
  for (int c = 0; c < layout.columns; ++c) {
    names += (c ? ", " : "") + std::to_string(c + 1) + " '" +
             layout.names[static_cast<std::size_t>(c)] + "'";
  }
  // Fail throws, so control never reaches the end of the function.
  Fail(name, ImportError::Kind::kBadOption,
       "--columns: '" + std::string(word) + "' names no column (the columns: " + names + ")");
}

Columns ColumnsFromOption(std::string_view name, const TableLayout& layout,
                          std::string_view option) {
  std::vector<std::string> parts;
  std::string part;
  // The option is split at every comma, so "1+2,3,4" gives "1+2", "3" and "4"; an empty part then
  // fails in ColumnByWord.
  for (const char c : option) {
    if (c == ',') {
      parts.push_back(part);
      part.clear();
    } else {
      part.push_back(c);
    }
  }
  parts.push_back(part);
  if (parts.size() != 3) {
    Fail(name, ImportError::Kind::kBadOption,
         "--columns: '" + std::string(option) + "' is not TIME,T,RH or DATE+TIME,T,RH");
  }
  Columns columns;
  const std::size_t plus = parts[0].find('+');
  if (plus != std::string::npos) {
    columns.time_kind = TimeKind::kDateAndClock;
    columns.time = ColumnByWord(name, layout, parts[0].substr(0, plus));
    columns.clock = ColumnByWord(name, layout, parts[0].substr(plus + 1));
  } else {
    columns.time = ColumnByWord(name, layout, parts[0]);
    // A named time column becomes Unix time only when its cells do not read as stamps but do read
    // as Unix times; otherwise it stays kStamp.
    if (!IsStampColumn(layout, columns.time) && IsUnixColumn(layout, columns.time)) {
      SetTimeKind(layout, columns);
    }
  }
  columns.temperature = ColumnByWord(name, layout, parts[1]);
  columns.humidity = ColumnByWord(name, layout, parts[2]);
  return columns;
}

// The day-month order of the numeric dates, decided over the whole column:
// an order that gives no date for some row is out; else the order whose
// steps from row to row are fewer times backwards or over a day.
struct OrderVote {
  // Index 0 is day first and index 1 is month first; the same indexes hold for jumps and previous.
  bool possible[2] = {true, true};  // day first, month first
  long long jumps[2] = {0, 0};
  bool differ = false;  // some row's two numbers differ
  std::int64_t previous[2] = {0, 0};
  bool started = false;

  void Add(const RawStamp& stamp) {
    // ISO stamps put the year first, so their order is never in doubt and they take no part in the
    // vote.
    if (stamp.iso) return;
    differ = differ || stamp.first != stamp.second;
    for (int o = 0; o < 2; ++o) {
      int month;
      int day;
      // 2000 stands in for a missing year; as a leap year it lets 29 February read in both orders.
      const int year = stamp.year == kNoYear ? 2000 : stamp.year;
      if (!StampDate(stamp, o == 0, year, month, day)) {
        possible[o] = false;
        continue;
      }
      const std::int64_t days = DaysFromCivil(year, month, day);
      // A jump is a step backwards or a step of more than one day forwards. For 01/02, 02/02,
      // 03/02, day first steps by one day each time, while month first steps by a month each time,
      // so month first gets two jumps.
      if (started && (days < previous[o] || days > previous[o] + 1)) ++jumps[o];
      previous[o] = days;
    }
    started = true;
  }
};

// A numeric date, waiting for the day-month order: the reading it is for.
struct RowStamp {
  RawStamp raw;
  // The index in readings whose time is set once the order is known.
  std::uint32_t reading = 0;
};

bool IsBlankCell(std::string_view cell) {
  for (const char c : cell) {
    if (c != ' ' && c != '\t') return false;
  }
  return true;
}

// The offsets written in the stamps, in file order: the first, and how
// often it changes.
struct OffsetWatch {
  int previous = kNoOffsetMinutes;
  int first = kNoOffsetMinutes;
  long long changes = 0;
  // Stamps without an offset are skipped and leave previous as it was, so they never count as a
  // change.
  void See(int offset) {
    if (offset == kNoOffsetMinutes) return;
    if (previous != kNoOffsetMinutes && offset != previous) ++changes;
    if (first == kNoOffsetMinutes) first = offset;
    previous = offset;
  }
};

std::string OffsetText(int east) {
  // East 330 minutes gives "UTC+05:30": 330/600 is 0, 330/60 % 10 is 5, 330 % 60 / 10 is 3, and
  // 330 % 10 is 0.
  const int a = east < 0 ? -east : east;
  std::string text = "UTC";
  text.push_back(east < 0 ? '-' : '+');
  text.push_back(static_cast<char>('0' + a / 600));
  text.push_back(static_cast<char>('0' + a / 60 % 10));
  text.push_back(':');
  text.push_back(static_cast<char>('0' + a % 60 / 10));
  text.push_back(static_cast<char>('0' + a % 10));
  return text;
}

}  // namespace

std::int64_t OptionHour(std::string_view option, std::string_view value, bool last) {
  RawStamp stamp;
  const int shape = ReadDateTime(value, stamp);
  // Only the ISO form, with the year first, is accepted for --from and --until, so no day-month
  // order is needed.
  if (shape == 0 || !stamp.iso) {
    throw ImportError(ImportError::Kind::kBadOption,
                      std::string(option) + ": '" + std::string(value) +
                          "' is not an ISO date (2024-03-01) or date and time (2024-03-01T06:00)");
  }
  int month;
  int day;
  if (!StampDate(stamp, false, stamp.year, month, day)) {
    throw ImportError(ImportError::Kind::kBadOption,
                      std::string(option) + ": '" + std::string(value) + "' is not a date");
  }
  // Hours counted from the day count that DaysFromCivil gives, plus the whole hours of the time of
  // day.
  const std::int64_t hour = DaysFromCivil(stamp.year, month, day) * 24 + stamp.seconds / 3600;
  const bool date_alone = (shape & static_cast<int>(StampShape::kDate)) != 0;
  // A date alone given as --until covers the whole of that day, up to its hour 23.
  return date_alone && last ? hour + 23 : hour;
}

HourLimits OptionLimits(const ImportOptions& options) {
  HourLimits limits;
  if (!options.from.empty()) limits.first = OptionHour("--from", options.from, false);
  if (!options.until.empty()) limits.last = OptionHour("--until", options.until, true);
  if (limits.first > limits.last) {
    throw ImportError(
        ImportError::Kind::kBadOption,
        "--from '" + options.from + "' is later than --until '" + options.until + "'");
  }
  return limits;
}

void ImportTable(std::string_view name, std::string_view text, const ImportOptions& options,
                 ImportResult& result) {
  ImportReport& report = result.report;
  report.kind = "delimited table";
  const std::optional<TableLayout> sniffed = SniffTable(text, std::nullopt, options.decimal);
  if (!sniffed) {
    Fail(name, ImportError::Kind::kUnreadable,
         "no table was found: no lines of two or more fields (cut at commas, semicolons, tabs or "
         "blanks) with numbers, dates or times");
  }
  const TableLayout& layout = *sniffed;
  report.delimiter = DelimiterName(layout.delimiter);
  report.header_line = layout.header_line;
  report.header = layout.header;
  // Lines before the header, or before the first data line when there is no header; both line
  // numbers count from 1.
  report.preamble_lines = (layout.header_line ? layout.header_line : layout.first_data_line) - 1;

  // The columns.
  Columns columns;
  if (!options.columns.empty()) {
    columns = ColumnsFromOption(name, layout, options.columns);
  } else if (!FindTime(layout, columns)) {
    Fail(name, ImportError::Kind::kUnreadable,
         "no column holds dates and times (a date and time, a date and a time, or Unix time)");
  }
  std::vector<HeaderReading> meanings;
  for (const std::string& cell : layout.names) meanings.push_back(ReadHeaderCell(cell));
  auto is_time = [&](int c) { return c == columns.time || c == columns.clock; };
  std::vector<int> temperatures;
  std::vector<int> humidities;
  for (int c = 0; c < layout.columns; ++c) {
    if (is_time(c)) continue;
    const HeaderMeaning meaning = meanings[static_cast<std::size_t>(c)].meaning;
    if (meaning == HeaderMeaning::kTemperature) temperatures.push_back(c);
    if (meaning == HeaderMeaning::kHumidity) humidities.push_back(c);
  }
  // With --columns, the columns stay as given, and the header lists serve only the report's
  // other-sensor roles.
  if (options.columns.empty()) {
    // Without header words, the first two columns of numbers after the time.
    std::vector<int> numbers;
    for (int c = 0; c < layout.columns; ++c) {
      if (!is_time(c) && meanings[static_cast<std::size_t>(c)].meaning == HeaderMeaning::kUnknown &&
          IsNumberColumn(layout, c)) {
        numbers.push_back(c);
      }
    }
    // A list is filled only when no header named that quantity, using the first number column not
    // already taken. With number columns {2, 3}, temperature takes 2 and is set in columns before
    // humidity is picked, so humidity takes 3.
    auto take_free = [&](std::vector<int>& list, const char* what) {
      if (!list.empty()) return;
      for (int c : numbers) {
        if (c != columns.temperature && c != columns.humidity) {
          list.push_back(c);
          report.notes.push_back(std::string("no header names a ") + what + ": column " +
                                 std::to_string(c + 1) + " was taken for it by its place");
          return;
        }
      }
    };
    take_free(temperatures, "temperature");
    if (!temperatures.empty()) columns.temperature = temperatures.front();
    take_free(humidities, "humidity");
    if (!humidities.empty()) columns.humidity = humidities.front();
    if (columns.temperature < 0)
      Fail(name, ImportError::Kind::kUnreadable, "no column holds a temperature");
    if (columns.humidity < 0)
      Fail(name, ImportError::Kind::kUnreadable, "no column holds a relative humidity");
  }
  for (int c = 0; c < layout.columns; ++c) {
    ReportColumn column;
    column.number = c + 1;
    column.name = layout.names[static_cast<std::size_t>(c)];
    column.unit = UnitName(meanings[static_cast<std::size_t>(c)].unit);
    if (c == columns.time) {
      column.role = ColumnRole::kTime;
    } else if (c == columns.clock) {
      column.role = ColumnRole::kClock;
    } else if (c == columns.temperature) {
      column.role = ColumnRole::kTemperature;
    } else if (c == columns.humidity) {
      column.role = ColumnRole::kHumidity;
    } else if (std::find(temperatures.begin(), temperatures.end(), c) != temperatures.end()) {
      column.role = ColumnRole::kOtherTemperature;
    } else if (std::find(humidities.begin(), humidities.end(), c) != humidities.end()) {
      column.role = ColumnRole::kOtherHumidity;
    }
    report.columns.push_back(column);
  }
  // Each column keeps its own decimal mark; the report names one mark only when both quantities
  // share it.
  const char t_mark = layout.decimal[static_cast<std::size_t>(columns.temperature)];
  const char h_mark = layout.decimal[static_cast<std::size_t>(columns.humidity)];
  report.decimal = t_mark == h_mark
                       ? (t_mark == ',' ? "comma" : "full stop")
                       : std::string("temperature ") + (t_mark == ',' ? "comma" : "full stop") +
                             ", humidity " + (h_mark == ',' ? "comma" : "full stop");
  const HeaderUnit t_unit = meanings[static_cast<std::size_t>(columns.temperature)].unit;
  const HeaderUnit h_unit = meanings[static_cast<std::size_t>(columns.humidity)].unit;
  report.temperature_unit = t_unit == HeaderUnit::kFahrenheit ? "°F"
                            : t_unit == HeaderUnit::kKelvin   ? "K"
                                                              : "°C";
  if (t_unit == HeaderUnit::kFahrenheit) report.temperature_conversion = "(F - 32) * 5 / 9";
  if (t_unit == HeaderUnit::kKelvin) report.temperature_conversion = "K - 273.15";
  // A percent unit over the temperature column is no temperature unit, so such a column is also
  // taken as °C.
  if (t_unit == HeaderUnit::kNone || t_unit == HeaderUnit::kPercent) {
    report.notes.push_back("the header gives no temperature unit: taken as °C");
  }
  // The time zone, as a header names it.
  for (int c : {columns.time, columns.clock}) {
    if (c >= 0 && report.time_zone.empty())
      report.time_zone = TimeZoneIn(layout.names[static_cast<std::size_t>(c)]);
  }

  // The rows.
  std::vector<TimedReading> readings;
  std::vector<RowStamp> stamps;
  // The capacity is only a guess, about one reading per 24 bytes of text.
  readings.reserve(text.size() / 24 + 16);
  OffsetWatch offsets;
  // The day of the last ISO date, which the next rows mostly share.
  int last_year = 0, last_month = 0, last_day = 0;
  std::int64_t last_days = 0;
  long long empty_t = 0, empty_h = 0, bad_t = 0, bad_h = 0;
  long long empty_t_line = 0, empty_h_line = 0, bad_t_line = 0, bad_h_line = 0;
  long long pending = 0, pending_line = 0, dropped_rows = 0, dropped_line = 0, headers = 0,
            header_line = 0;
  bool hour_24 = false;
  bool any_iso = false;
  double highest_humidity = -std::numeric_limits<double>::infinity();
  std::vector<std::string_view> fields;
  LineCursor cursor(text);
  std::string_view line;
  while (cursor.Next(line)) {
    const long long number = cursor.Number();
    // Preamble and header lines lie before first_data_line and are skipped here.
    if (number < layout.first_data_line) continue;
    SplitFields(line, layout.delimiter, fields);
    if (fields.empty()) continue;
    // A copy of the header line later in the file is counted and skipped; the line of the first
    // copy is kept for the report.
    if (layout.header_line && line == layout.header) {
      if (headers++ == 0) header_line = number;
      continue;
    }
    // Only a row with exactly the layout's number of fields is failed for a bad time; other lines
    // are taken as not rows of the table.
    const bool whole = static_cast<int>(fields.size()) == layout.columns;
    // The time.
    RowStamp stamp;
    std::int64_t unix_second = 0;
    // The row must reach the time column and, for a pair, the clock column; clock is −1 otherwise.
    bool time_read = static_cast<int>(fields.size()) > std::max(columns.time, columns.clock);
    int bad_field = columns.time;
    if (time_read) {
      const std::string_view cell = fields[static_cast<std::size_t>(columns.time)];
      switch (columns.time_kind) {
        case TimeKind::kStamp: {
          const int shape = ReadDateTime(cell, stamp.raw);
          time_read = shape != 0 && (shape & static_cast<int>(StampShape::kDate)) == 0;
          break;
        }
        case TimeKind::kDateAndClock: {
          const int shape = ReadDateTime(cell, stamp.raw);
          time_read = (shape & static_cast<int>(StampShape::kDate)) != 0;
          if (time_read) {
            const int seconds = ReadClock(fields[static_cast<std::size_t>(columns.clock)]);
            time_read = seconds >= 0;
            bad_field = columns.clock;
            stamp.raw.seconds = seconds;
          }
          break;
        }
        case TimeKind::kUnixSeconds:
        case TimeKind::kUnixMillis: {
          double value = 0;
          time_read = ReadsAsUnix(cell, value);
          if (!time_read) break;  // the value may be beyond any integer
          unix_second = static_cast<std::int64_t>(value);
          if (columns.time_kind == TimeKind::kUnixMillis) unix_second = FloorDiv(unix_second, 1000);
          break;
        }
      }
    }
    // A line that is not a whole row and has no readable time is held as pending. It counts as
    // dropped if a later row reads, and as a footnote if none does.
    if (!time_read) {
      if (whole) {
        FailAt(name, number, bad_field, fields[static_cast<std::size_t>(bad_field)],
               bad_field == columns.clock ? "is not a time" : "is not a date and time");
      }
      // Not a row of the table: a footnote when no row follows.
      if (pending++ == 0) pending_line = number;
      continue;
    }
    // The pending lines lay between rows, so they are dropped lines, not footnotes.
    if (pending > 0) {
      if (dropped_rows == 0) dropped_line = pending_line;
      dropped_rows += pending;
      pending = 0;
    }
    // A clock of 24:00 (86400 seconds) on any row is passed on to BuildHourlyRecord.
    hour_24 = hour_24 || stamp.raw.seconds == 86400;
    TimedReading& reading = readings.emplace_back();
    reading.line = static_cast<std::uint32_t>(number);
    if (columns.time_kind == TimeKind::kUnixSeconds || columns.time_kind == TimeKind::kUnixMillis) {
      reading.second = unix_second;
    } else if (stamp.raw.iso) {
      // Year first: the date is known now.
      const RawStamp& raw = stamp.raw;
      if (raw.year != last_year || raw.first != last_month || raw.second != last_day) {
        int month;
        int day;
        if (!StampDate(raw, false, raw.year, month, day)) {
          FailAt(name, number, columns.time, fields[static_cast<std::size_t>(columns.time)],
                 columns.time_kind == TimeKind::kDateAndClock ? "is not a date"
                                                              : "is not a date and time");
        }
        last_year = raw.year, last_month = month, last_day = day;
        last_days = DaysFromCivil(raw.year, month, day);
      }
      // Seconds from the day count, on the clock as written; no offset is applied.
      reading.second = last_days * 86400 + raw.seconds;
      any_iso = true;
    } else {
      // A numeric date waits for the day-month order; only the raw stamp and the reading's index
      // are kept.
      stamp.reading = static_cast<std::uint32_t>(readings.size() - 1);
      stamps.push_back(stamp);
    }
    offsets.See(stamp.raw.offset);
    // For each quantity, empty cells and unreadable cells are counted apart, each with the line of
    // its first case. Both leave the reading without that quantity, so it becomes a gap.
    auto read = [&](int c, char mark, double& value, long long& empty, long long& empty_line,
                    long long& bad, long long& bad_line) {
      if (c >= static_cast<int>(fields.size()) ||
          IsBlankCell(fields[static_cast<std::size_t>(c)])) {
        if (empty++ == 0) empty_line = number;
        return false;
      }
      if (ReadDecimalCell(fields[static_cast<std::size_t>(c)], mark, value)) return true;
      if (bad++ == 0) bad_line = number;
      return false;
    };
    double t = 0;
    if (read(columns.temperature, t_mark, t, empty_t, empty_t_line, bad_t, bad_t_line)) {
      // 68 °F gives (68 − 32)·5/9 = 20 °C, and 293.15 K gives 20 °C.
      if (t_unit == HeaderUnit::kFahrenheit) t = (t - 32.0) * 5.0 / 9.0;
      if (t_unit == HeaderUnit::kKelvin) t = t - 273.15;
      reading.temperature = t;
      reading.has_temperature = true;
    }
    double h = 0;
    if (read(columns.humidity, h_mark, h, empty_h, empty_h_line, bad_h, bad_h_line)) {
      reading.humidity = h;
      reading.has_humidity = true;
      // The highest humidity read decides below whether the column is in percent.
      highest_humidity = std::max(highest_humidity, h);
    }
  }
  // Lines still pending after the last row are footnotes after the data.
  report.footnote_lines = pending;
  if (dropped_rows > 0)
    report.dropped.push_back({"lines that are not rows of the table", dropped_rows, dropped_line});
  if (headers > 0) report.dropped.push_back({"the header line again", headers, header_line});
  if (empty_t > 0)
    report.dropped.push_back({"empty temperature cells (gaps)", empty_t, empty_t_line});
  if (bad_t > 0)
    report.dropped.push_back({"temperature cells that are not numbers (gaps)", bad_t, bad_t_line});
  if (empty_h > 0) report.dropped.push_back({"empty humidity cells (gaps)", empty_h, empty_h_line});
  if (bad_h > 0)
    report.dropped.push_back({"humidity cells that are not numbers (gaps)", bad_h, bad_h_line});
  report.unreadable_cells = bad_t + bad_h;
  const auto has = [&](bool TimedReading::*member) {
    return std::any_of(readings.begin(), readings.end(),
                       [&](const TimedReading& r) { return r.*member; });
  };
  for (const auto& [column, member] :
       {std::pair{columns.temperature, &TimedReading::has_temperature},
        {columns.humidity, &TimedReading::has_humidity}}) {
    // A column in which no cell reads as a number fails here, rather than yielding a record that
    // is all gaps.
    if (!has(member)) {
      Fail(name, ImportError::Kind::kUnreadable,
           "column " + std::to_string(column + 1) + " '" +
               layout.names[static_cast<std::size_t>(column)] + "': no cell reads as a number");
    }
  }

  // Humidity in percent: as the header says, or as its values show.
  if (h_unit == HeaderUnit::kPercent) {
    report.humidity_percent = true;
    report.humidity_reason = "the header says %";
  } else {
    // A unit of temperature over a humidity column says nothing of percent.
    const std::string unit =
        h_unit == HeaderUnit::kNone
            ? "the header gives no unit"
            : std::string("the header gives ") + UnitName(h_unit) + ", no unit of humidity,";
    // A humidity of 45 marks the column as percent; values up to 0.95 leave it a fraction. The
    // value 1.5 leaves room for fractions slightly above 1.
    report.humidity_percent = highest_humidity > 1.5;
    report.humidity_reason = unit + (report.humidity_percent ? " and a value is above 1.5"
                                                             : " and no value is above 1.5");
  }
  if (report.humidity_percent) {
    // Every reading is divided, including those without a humidity; their 0 stays 0.
    for (TimedReading& r : readings) r.humidity = r.humidity / 100.0;
  }

  // The stamps as seconds of the clock.
  bool with_year = true;
  std::vector<std::int64_t> left_out_hours;
  if (columns.time_kind == TimeKind::kUnixSeconds || columns.time_kind == TimeKind::kUnixMillis) {
    report.time_form =
        columns.time_kind == TimeKind::kUnixSeconds ? "Unix seconds" : "Unix milliseconds";
    report.time_zone = "UTC (Unix time; the stamps written are UTC)";
  } else {
    // The numeric dates: the day-month order over the whole column.
    OrderVote vote;
    bool no_year = false;
    for (const RowStamp& s : stamps) {
      vote.Add(s.raw);
      no_year = no_year || s.raw.year == kNoYear;
    }
    // A column that mixes dates with a year and dates without one fails, because yearless dates
    // get their years from their order alone.
    if (no_year && (any_iso || std::any_of(stamps.begin(), stamps.end(), [](const RowStamp& s) {
                      return s.raw.year != kNoYear;
                    }))) {
      Fail(name, ImportError::Kind::kUnreadable,
           "field " + std::to_string(columns.time + 1) +
               ": dates with a year and without one in one column");
    }
    bool day_first = true;
    if (!stamps.empty()) {
      if (options.day_order != DayOrder::kDecide) {
        day_first = options.day_order == DayOrder::kDayFirst;
        report.day_order = day_first ? "day first, as asked" : "month first, as asked";
      } else if (!vote.differ) {
        report.day_order = "the day and the month are the same on every row";
      } else if (vote.possible[0] != vote.possible[1]) {
        day_first = vote.possible[0];
        report.day_order = day_first ? "day first: a day above 12 in the first place"
                                     : "month first: a day above 12 in the second place";
      } else if (vote.possible[0] && vote.jumps[0] != vote.jumps[1]) {
        day_first = vote.jumps[0] < vote.jumps[1];
        report.day_order = std::string(day_first ? "day first" : "month first") +
                           ": the steps between rows (" +
                           std::to_string(vote.jumps[day_first ? 0 : 1]) + " jumps against " +
                           std::to_string(vote.jumps[day_first ? 1 : 0]) + ")";
      } else if (vote.possible[0]) {
        throw ImportError(ImportError::Kind::kDayOrder,
                          std::string(name) + ": field " + std::to_string(columns.time + 1) +
                              ": the dates read with the day first and with the month first; "
                              "say which with --day-first or --month-first");
      }
      // With neither order possible for all rows, day first, and the first
      // row that gives no date fails below.
    }
    std::string form;
    if (columns.time_kind == TimeKind::kDateAndClock) form = "a date column and a time column, ";
    form += stamps.empty() ? "year-month-day"
            : no_year      ? (day_first ? "day/month" : "month/day")
                           : (day_first ? "day/month/year" : "month/day/year");
    if (any_iso && !stamps.empty()) form += " and year-month-day";
    report.time_form = form;
    // Without a year: one year from the start, the next at every return to
    // an earlier day of the year. The years follow each other, leap where a
    // 29 February stands. A leap year whose days pass from February to March
    // without one (a typical year run again and again) leaves its 29 February
    // out of the record: its hours are not a gap. Only when no run of years
    // has its leap years where the 29ths stand do the years skip.
    std::vector<int> cycle_of(no_year ? stamps.size() : 0, 0);
    std::vector<int> cycle_year;
    std::vector<std::int64_t> left_out_days;  // the 29 Februaries left out, as days from 1970
    if (no_year) {
      with_year = false;
      report.without_year = true;
      int cycle = 0;
      int previous = -1;
      // month·32 + day orders the days of a year without a calendar: 28 February is 92, 29
      // February is 93, and 1 March is 97.
      constexpr int kLastOfFebruary = 2 * 32 + 28;
      constexpr int kFirstOfMarch = 3 * 32 + 1;
      struct Year {
        bool leap = false;      // a 29 February stands
        bool february = false;  // a day up to 28 February
        bool march = false;     // a day from 1 March
      };
      std::vector<Year> years(1);
      for (std::size_t i = 0; i < stamps.size(); ++i) {
        int month = 0;
        int day = 0;
        StampDate(stamps[i].raw, day_first, 2000, month, day);
        const int day_of_year = month * 32 + day;
        // A day earlier than the last one starts the next year: 31/12 is 415 and 01/01 after it is
        // 33.
        if (day_of_year < previous) {
          ++cycle;
          years.emplace_back();
        }
        previous = day_of_year;
        cycle_of[i] = cycle;
        Year& y = years[static_cast<std::size_t>(cycle)];
        y.leap = y.leap || (month == 2 && day == 29);
        y.february = y.february || day_of_year <= kLastOfFebruary;
        y.march = y.march || day_of_year >= kFirstOfMarch;
      }
      // fits checks that every year with a 29 February lands on a leap year, counting on from
      // first.
      auto fits = [&](int first) {
        for (std::size_t k = 0; k < years.size(); ++k) {
          if (years[k].leap && !IsLeapYear(first + static_cast<int>(k))) return false;
        }
        return true;
      };
      // Up to 400 starting years are tried, from 2001.
      int first = 2001;
      while (first < 2001 + 400 && !fits(first)) ++first;
      if (first < 2001 + 400) {
        for (std::size_t k = 0; k < years.size(); ++k) {
          const int year = first + static_cast<int>(k);
          cycle_year.push_back(year);
          const Year& y = years[k];
          // A leap year that passes from February to March without a 29th has that day left out.
          // The days after it move back one, and its hours go to BuildHourlyRecord as left out
          // rather than as a gap.
          if (IsLeapYear(year) && !y.leap && y.february && y.march) {
            left_out_days.push_back(DaysFromCivil(year, 2, 29));
          }
        }
      } else {
        // When no start fits, each year is the next one after the previous whose leap status
        // matches: two years, both with a 29 February, become 2004 and then 2008.
        int year = 2000;
        for (const Year& y : years) {
          ++year;
          while (IsLeapYear(year) != y.leap) ++year;
          cycle_year.push_back(year);
        }
      }
    }
    for (std::size_t i = 0; i < stamps.size(); ++i) {
      const RawStamp& raw = stamps[i].raw;
      TimedReading& reading = readings[stamps[i].reading];
      const int year = no_year ? cycle_year[static_cast<std::size_t>(cycle_of[i])] : raw.year;
      int month;
      int day;
      if (!StampDate(raw, day_first, year, month, day)) {
        // Find the cell again for the report.
        LineCursor again(text);
        std::string_view failing;
        while (again.Next(failing) && again.Number() < reading.line) {
        }
        SplitFields(failing, layout.delimiter, fields);
        FailAt(name, reading.line, columns.time, fields[static_cast<std::size_t>(columns.time)],
               columns.time_kind == TimeKind::kDateAndClock ? "is not a date"
                                                            : "is not a date and time");
      }
      const std::int64_t civil = DaysFromCivil(year, month, day);
      std::int64_t days = civil;
      // One day is taken off for each left-out 29 February before the date, so time runs on
      // without a hole. With 29 February 2001+k left out, 1 March of that year follows 28 February
      // by one day.
      for (const std::int64_t left_out : left_out_days) days -= left_out < civil ? 1 : 0;
      reading.second = days * 86400 + raw.seconds;
    }
    for (std::size_t j = 0; j < left_out_days.size(); ++j) {
      // The j-th left-out day is itself moved back by the j left out before it, so it is counted
      // the same way as the readings.
      left_out_hours.push_back((left_out_days[j] - static_cast<std::int64_t>(j)) * 24);
    }
    report.offset_changes = offsets.changes;
    if (report.time_zone.empty() && offsets.first != kNoOffsetMinutes) {
      report.time_zone = OffsetText(offsets.first) + " (in the stamps)";
    }
    // Offsets found in a header or in the stamps are reported, but the times stay on the clock as
    // written.
    if (!report.time_zone.empty()) report.time_zone += "; the clock as written, not moved";
    if (report.offset_changes > 0) {
      report.notes.push_back(
          "the offset changes " + std::to_string(report.offset_changes) +
          " times (a daylight-saving switch?): the hours are the clock's as written");
    }
  }
  HourLimits limits;
  if (!options.from.empty() || !options.until.empty()) {
    // --from and --until name hours with a year, which yearless stamps cannot be matched against.
    if (!with_year) {
      Fail(name, ImportError::Kind::kBadOption, "--from and --until need stamps with a year");
    }
    limits = OptionLimits(options);
  }
  // The numeric stamps have all been given times, so their memory is released before the record is
  // built.
  stamps.clear();
  stamps.shrink_to_fit();
  BuildHourlyRecord(name, readings, hour_24, with_year, limits, result, left_out_hours);
}

}  // namespace varno
