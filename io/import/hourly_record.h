// From timed readings to the hourly record: readings out of order are sorted
// (stably), each clock hour [h:00, h+1:00) gets the mean of its readings per
// quantity (summed in their order, in double), the record runs over the hours
// where both quantities have readings, gaps of up to six hours are filled and
// a longer one stops the import.
#ifndef VARNO_IO_IMPORT_HOURLY_RECORD_H_
#define VARNO_IO_IMPORT_HOURLY_RECORD_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "io/import/climate_import.h"

namespace varno {

struct TimedReading {
  std::int64_t second = 0;  // the clock's reading, seconds from 1970-01-01 00:00
  double temperature = 0;   // degrees Celsius
  double humidity = 0;      // a fraction
  std::uint32_t line = 0;
  bool has_temperature = false;
  bool has_humidity = false;
};

// The hour that a stamp starts: `YYYY-MM-DD HH:MM`, or `MM-DD HH:MM`.
std::string HourStampText(std::int64_t hour, bool with_year);

// The part of the record a user asked for, as hours from 1970 (inclusive).
struct HourLimits {
  std::int64_t first = INT64_MIN;
  std::int64_t last = INT64_MAX;
};

// Builds `result` from `readings` (left sorted) of the file `name`, and the
// report's interval, sorting, hour and gap entries. `hour_24` tells that a
// stamp was written as 24:00: with hourly stamps on the hour the table is
// taken as stamped at the hours' ends. Raises ImportError kLongGap for a
// gap longer than six hours, kUnreadable when no hour has both quantities.
void BuildHourlyRecord(std::string_view name, std::vector<TimedReading>& readings, bool hour_24,
                       bool with_year, const HourLimits& limits, ImportResult& result);

// Fills the gaps of both series of `result` (hours with `present_*` 0; hour
// i starts at `hours[i]`, from 1970), or raises kLongGap naming the first and
// last hour of a long one and the line (`lines[i]`) after it. Adds to the
// report's gap entries.
void FillHourGaps(std::string_view name, const std::vector<std::int64_t>& hours, bool with_year,
                  const std::vector<char>& present_temperature,
                  const std::vector<char>& present_humidity,
                  const std::vector<std::uint32_t>& lines, ImportResult& result);

}  // namespace varno

#endif  // VARNO_IO_IMPORT_HOURLY_RECORD_H_
