/*
 * Turns timed readings into one mean per clock hour. BuildHourlyRecord checks the order and sorts
 * if needed, estimates the interval and decides whether stamps mark hour ends. It then filters to
 * the requested hours and bins readings into per-hour sums and counts. Long empty stretches are
 * rejected, and the span is trimmed to the hours where both quantities exist. FillHourGaps, which
 * the EPW import also calls with its own hours, then fills short gaps or throws kLongGap.
 * HourStampText renders hour counts for the result and for error messages.
 */
#include "io/import/hourly_record.h"

#include <algorithm>
#include <climits>

#include "io/import/civil_time.h"
#include "io/import/hour_gaps.h"

namespace varno {
namespace {

// Writes the value as exactly two digits, so it expects 0 to 99.
void Two(std::string& out, int value) {
  out.push_back(static_cast<char>('0' + value / 10));
  out.push_back(static_cast<char>('0' + value % 10));
}

[[noreturn]] void Fail(std::string_view name, ImportError::Kind kind, const std::string& what) {
  throw ImportError(kind, std::string(name) + ": " + what);
}

// The median of the positive steps between neighbours: counted in a small
// table while the steps take few values (as a logger's do), else selected.
std::int64_t MedianStep(const std::vector<TimedReading>& readings) {
  constexpr std::size_t kFew = 32;
  std::pair<std::int64_t, std::size_t> table[kFew];
  std::size_t distinct = 0;
  std::size_t steps = 0;
  bool few = true;
  // Example: steps 600, 600, 600, 1200 give the sorted table (600, 3), (1200, 1); with 4 steps the
  // count passes 2 at 600, so 600 is returned. A 33rd distinct step switches to selection, and no
  // positive step returns 0.
  for (std::size_t i = 1; i < readings.size() && few; ++i) {
    const std::int64_t step = readings[i].second - readings[i - 1].second;
    if (step <= 0) continue;
    ++steps;
    std::size_t k = 0;
    while (k < distinct && table[k].first != step) ++k;
    if (k == distinct) {
      if (distinct == kFew) {
        few = false;
        break;
      }
      table[distinct++] = {step, 0};
    }
    ++table[k].second;
  }
  if (few) {
    if (steps == 0) return 0;
    std::sort(table, table + distinct);
    std::size_t seen = 0;
    for (std::size_t k = 0; k < distinct; ++k) {
      seen += table[k].second;
      if (seen > steps / 2) return table[k].first;
    }
  }
  std::vector<std::int64_t> all;
  all.reserve(readings.size());
  for (std::size_t i = 1; i < readings.size(); ++i) {
    const std::int64_t step = readings[i].second - readings[i - 1].second;
    if (step > 0) all.push_back(step);
  }
  // For an even count this picks the upper of the two middle steps.
  auto middle = all.begin() + static_cast<std::ptrdiff_t>(all.size() / 2);
  std::nth_element(all.begin(), middle, all.end());
  return *middle;
}

[[noreturn]] void FailNoReading(std::string_view name, std::uint32_t line, std::int64_t first,
                                std::int64_t last, bool with_year) {
  throw ImportError(
      ImportError::Kind::kLongGap,
      std::string(name) + ":" + std::to_string(line) + ": no reading from " +
          HourStampText(first, with_year) + " to " + HourStampText(last, with_year) + " (" +
          std::to_string(last - first + 1) +
          " hours); gaps of up to 6 hours are filled: cut the file, or import the part before "
          "or after the gap (--until, --from)");
}

}  // namespace

std::string HourStampText(std::int64_t hour, bool with_year) {
  // The day and the remainder give a clock of 0-23; a year under four digits is padded with zeros,
  // e.g. 987 becomes "0987".
  const std::int64_t day = FloorDiv(hour, 24);
  const auto clock = static_cast<int>(hour - day * 24);
  const CivilDate date = CivilFromDays(day);
  std::string text;
  if (with_year) {
    text = std::to_string(date.year);
    while (text.size() < 4) text.insert(text.begin(), '0');
    text.push_back('-');
  }
  Two(text, date.month);
  text.push_back('-');
  Two(text, date.day);
  text.push_back(' ');
  Two(text, clock);
  text += ":00";
  return text;
}

void BuildHourlyRecord(std::string_view name, std::vector<TimedReading>& readings, bool hour_24,
                       bool with_year, const HourLimits& limits, ImportResult& result) {
  ImportReport& report = result.report;
  bool in_order = true;
  bool on_the_hour = true;
  // One pass checks the order, counts equal neighbours and checks that every stamp is a whole hour
  // from 1970.
  for (std::size_t i = 0; i < readings.size(); ++i) {
    if (i > 0) {
      in_order = in_order && readings[i].second >= readings[i - 1].second;
      report.repeated_stamps += readings[i].second == readings[i - 1].second;
    }
    on_the_hour = on_the_hour && readings[i].second % 3600 == 0;
  }
  if (!in_order) {
    // Stable, so readings with one stamp keep file order and an hour's sum adds them in that
    // order.
    std::stable_sort(
        readings.begin(), readings.end(),
        [](const TimedReading& a, const TimedReading& b) { return a.second < b.second; });
    report.sorted = true;
    // Recounted after sorting, because equal stamps need not be neighbours before it.
    report.repeated_stamps = 0;
    for (std::size_t i = 1; i < readings.size(); ++i) {
      report.repeated_stamps += readings[i].second == readings[i - 1].second;
    }
  }
  report.interval_seconds = MedianStep(readings);

  // Stamped at the hours' ends: hourly, on the hour, and with a 24:00.
  const std::int64_t shift = hour_24 && on_the_hour && report.interval_seconds == 3600 ? 3600 : 0;
  report.hour_ending = shift != 0;

  // The part asked for.
  long long outside = 0;
  long long outside_line = 0;
  std::size_t kept = 0;
  // With no shift and no limits the filter loop runs zero times and readings stay as they are.
  const bool whole = shift == 0 && limits.first == INT64_MIN && limits.last == INT64_MAX;
  for (std::size_t i = 0; i < (whole ? 0 : readings.size()); ++i) {
    const TimedReading r = readings[i];
    // Limits are compared with the shifted hour, and the shift is written back into the kept
    // reading's second.
    const std::int64_t hour = FloorDiv(r.second - shift, 3600);
    if (hour < limits.first || hour > limits.last) {
      if (outside++ == 0) outside_line = r.line;
      continue;
    }
    readings[kept] = r;
    readings[kept++].second -= shift;
  }
  if (!whole) readings.resize(kept);
  if (outside > 0)
    report.dropped.push_back(
        {"outside the part asked for (--from, --until)", outside, outside_line});
  if (readings.empty()) Fail(name, ImportError::Kind::kUnreadable, "no reading to import");

  const std::int64_t first = FloorDiv(readings.front().second, 3600);
  const std::int64_t last = FloorDiv(readings.back().second, 3600);
  // A span longer than the readings could fill without a long gap has one:
  // found before the hours are counted out, so that a stray stamp cannot
  // ask for years of hours.
  if (static_cast<std::uint64_t>(last - first) > (readings.size() + 1) * (kLongestFilledGap + 1)) {
    for (std::size_t i = 1; i < readings.size(); ++i) {
      const std::int64_t before = FloorDiv(readings[i - 1].second, 3600);
      const std::int64_t after = FloorDiv(readings[i].second, 3600);
      if (after - before - 1 > static_cast<std::int64_t>(kLongestFilledGap)) {
        FailNoReading(name, readings[i].line, before + 1, after - 1, with_year);
      }
    }
  }
  // One slot per clock hour from first to last, holding sums, counts, readings seen and the first
  // reading's line.
  const auto span = static_cast<std::size_t>(last - first + 1);
  std::vector<double> t_sum(span, 0.0);
  std::vector<double> h_sum(span, 0.0);
  std::vector<std::uint32_t> t_count(span, 0);
  std::vector<std::uint32_t> h_count(span, 0);
  std::vector<std::uint32_t> rows(span, 0);
  std::vector<std::uint32_t> lines(span, 0);
  for (const TimedReading& r : readings) {
    const auto at = static_cast<std::size_t>(FloorDiv(r.second, 3600) - first);
    if (rows[at]++ == 0) lines[at] = r.line;
    if (r.has_temperature) t_sum[at] += r.temperature, ++t_count[at];
    if (r.has_humidity) h_sum[at] += r.humidity, ++h_count[at];
  }
  // Hours without any reading.
  for (std::size_t i = 0; i < span;) {
    if (rows[i] != 0) {
      ++i;
      continue;
    }
    // lines[end] is the first line after the empty run.
    std::size_t end = i;
    while (rows[end] == 0) ++end;  // the last hour has readings
    // Seven empty hours throw; six pass on to be filled later.
    if (end - i > kLongestFilledGap) {
      FailNoReading(name, lines[end], first + static_cast<std::int64_t>(i),
                    first + static_cast<std::int64_t>(end) - 1, with_year);
    }
    i = end;
  }
  // The record: the hours from the first to the last that have both.
  std::size_t begin = 0;
  std::size_t end = span;
  auto first_of = [&](const std::vector<std::uint32_t>& n) {
    std::size_t i = 0;
    while (i < span && n[i] == 0) ++i;
    return i;
  };
  auto end_of = [&](const std::vector<std::uint32_t>& n) {
    std::size_t i = span;
    while (i > 0 && n[i - 1] == 0) --i;
    return i;
  };
  // first_of gives span and end_of gives 0 for a series with no reading, so a missing quantity
  // ends in the error below; temperature in hours 0-9 and humidity in 2-11 give begin 2 and end
  // 10.
  begin = std::max(first_of(t_count), first_of(h_count));
  end = std::min(end_of(t_count), end_of(h_count));
  if (begin >= end) {
    Fail(name, ImportError::Kind::kUnreadable,
         "no hour has both a temperature and a humidity reading");
  }
  long long trimmed = 0;
  long long trimmed_line = 0;
  // trimmed counts readings, not hours, in the cut slots.
  for (std::size_t i = 0; i < span; ++i) {
    if ((i < begin || i >= end) && rows[i] > 0) {
      if (trimmed == 0) trimmed_line = lines[i];
      trimmed += rows[i];
    }
  }
  if (trimmed > 0) {
    report.dropped.push_back(
        {"before or after the hours that have both a temperature and a humidity", trimmed,
         trimmed_line});
  }

  const std::size_t hours = end - begin;
  result.temperature.assign(hours, 0.0);
  result.humidity.assign(hours, 0.0);
  std::vector<char> has_t(hours, 0);
  std::vector<char> has_h(hours, 0);
  std::vector<std::uint32_t> hour_lines(hours, 0);
  // Lowered below; the first kept hour has a reading, so at least one hour sets it.
  report.least_per_hour = LLONG_MAX;
  for (std::size_t i = 0; i < hours; ++i) {
    const std::size_t at = begin + i;
    hour_lines[i] = lines[at];
    // Mean per hour, e.g. 20.1 and 20.3 give 20.2; an hour without a quantity's reading keeps 0.0
    // and stays absent.
    if (t_count[at] > 0) result.temperature[i] = t_sum[at] / t_count[at], has_t[i] = 1;
    if (h_count[at] > 0) result.humidity[i] = h_sum[at] / h_count[at], has_h[i] = 1;
    if (rows[at] > 0) {
      report.least_per_hour = std::min<long long>(report.least_per_hour, rows[at]);
      report.most_per_hour = std::max<long long>(report.most_per_hour, rows[at]);
      report.readings += rows[at];
    }
  }
  // The line after a gap is the first line of the next hour with readings.
  for (std::size_t i = hours; i-- > 1;) {
    if (hour_lines[i - 1] == 0) hour_lines[i - 1] = hour_lines[i];
  }
  std::vector<std::int64_t> starts(hours);
  for (std::size_t i = 0; i < hours; ++i) {
    starts[i] = first + static_cast<std::int64_t>(begin + i);
  }
  FillHourGaps(name, starts, with_year, has_t, has_h, hour_lines, result);
  result.stamps.reserve(hours);
  for (const std::int64_t hour : starts) result.stamps.push_back(HourStampText(hour, with_year));
  report.hours = static_cast<long long>(hours);
  report.first_hour = result.stamps.front();
  report.last_hour = result.stamps.back();
}

// Handles temperature, then humidity; the first long gap throws, so humidity is not checked once
// temperature fails.
void FillHourGaps(std::string_view name, const std::vector<std::int64_t>& hours, bool with_year,
                  const std::vector<char>& present_temperature,
                  const std::vector<char>& present_humidity,
                  const std::vector<std::uint32_t>& lines, ImportResult& result) {
  ImportReport& report = result.report;
  for (int quantity = 0; quantity < 2; ++quantity) {
    const std::vector<char>& present = quantity == 0 ? present_temperature : present_humidity;
    std::vector<double>& values = quantity == 0 ? result.temperature : result.humidity;
    for (const GapRun& run : FindGaps(present)) {
      if (run.count > kLongestFilledGap) {
        const std::int64_t from = hours[run.first];
        const std::int64_t to = hours[run.first + run.count - 1];
        // FindGaps leaves out a trailing run, so the index after a run is always inside lines; a
        // line of 0 is left out of the message.
        const std::uint32_t line = lines[run.first + run.count];
        throw ImportError(ImportError::Kind::kLongGap,
                          std::string(name) + (line ? ":" + std::to_string(line) : std::string()) +
                              ": no " + (quantity == 0 ? "temperature" : "humidity") + " from " +
                              HourStampText(from, with_year) + " to " +
                              HourStampText(to, with_year) + " (" + std::to_string(run.count) +
                              " hours); gaps of up to 6 hours are filled: cut the file, or import "
                              "the part before "
                              "or after the gap (--until, --from)");
      }
      // Only runs filled here reach the report's counters, each run once, with its hours added to
      // the total.
      FillGap(values, run);
      ++report.gaps_filled;
      ++(quantity == 0 ? report.temperature_gaps : report.humidity_gaps);
      report.gap_hours_filled += static_cast<long long>(run.count);
      report.longest_gap =
          std::max<long long>(report.longest_gap, static_cast<long long>(run.count));
    }
  }
}

}  // namespace varno
