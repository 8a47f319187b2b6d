// Reading a date and time from a cell, as written (the clock on the wall):
//   ISO 8601:   2024-03-01T10:00, 2024-03-01 10:00:05.25+01:00, ...Z,
//               and 2024/03/01 10:00;
//   numeric:    01/03/2024 10:00, 1.3.24 10:00:00, 03-01-2024 1:05 PM: the
//               day and the month in either order, which the cell alone
//               may not tell (see DayOrderVote);
//   no year:    01/01  01:00:00, as simulation tables write them;
//   a date alone, or a time alone (the halves of a DATE+TIME pair).
// Two-digit years 00-68 are 2000-2068, 69-99 are 1969-1999. Hours run to
// 24:00 (only with no minutes and seconds); AM/PM takes hours 1-12.
#ifndef VARNO_IO_IMPORT_TIME_STAMP_H_
#define VARNO_IO_IMPORT_TIME_STAMP_H_

#include <cstdint>
#include <string_view>

namespace varno {

inline constexpr int kNoYear = -1;
inline constexpr std::int16_t kNoOffsetMinutes = -32768;

// What a cell held.
enum class StampShape {
  kNone,        // not a date or time
  kIso,         // year first: the order is known
  kNumeric,     // day and month in an order to decide, then the year
  kDayMonth,    // day and month in an order to decide, no year
  kDate = 8,    // flag: the cell is a date without a time
  kClock = 16,  // the cell is a time alone
};

struct RawStamp {
  std::uint8_t first = 0;   // the first number of the date (ISO: the month)
  std::uint8_t second = 0;  // the second (ISO: the day)
  std::int16_t year = kNoYear;
  std::int32_t seconds = 0;                // the time of day in seconds, 0..86400 (24:00)
  std::int16_t offset = kNoOffsetMinutes;  // minutes east of UTC, as written
  bool iso = false;
};

// A date and time, or a date alone: fills `stamp` (seconds 0 for a date
// alone) and returns kIso, kNumeric or kDayMonth, with kDate added for a date
// alone, or kNone. Dates are checked only as far as the cell tells (months
// and days up to 31); DayOrderVote and StampDate check the rest.
int ReadDateTime(std::string_view cell, RawStamp& stamp);

// A time of day alone ("10:00", "1:05:30 PM", "24:00"): its seconds, or -1.
int ReadClock(std::string_view cell);

// The date of a stamp with the day first or not; false when there is no
// such date. `year` stands in for a stamp without one.
bool StampDate(const RawStamp& stamp, bool day_first, int year, int& month, int& day);

}  // namespace varno

#endif  // VARNO_IO_IMPORT_TIME_STAMP_H_
