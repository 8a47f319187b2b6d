// The periods of each class's curve with m at 1 or above: where each run of
// such hours starts and ends, how long it lasts, its peak, and whether it is
// still running at the last hour. Worked out in one pass over the rows, and
// laid out as a table of texts that the window and the page show and copy.
#ifndef VARNO_PLOT_MOULD_PERIODS_H_
#define VARNO_PLOT_MOULD_PERIODS_H_

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "plot/class_summary.h"

namespace varno {

// One run of consecutive hours with m >= 1.
struct MouldPeriod {
  std::int32_t start_hour = 0;  // its first hour
  std::int32_t end_hour = 0;    // its last hour: the record's last when open
  float peak = 0.0f;            // the largest m in it
  std::int32_t peak_hour = 0;   // the first hour in it with m == peak
  bool open = false;            // m is still >= 1 at the record's last hour

  std::int32_t Hours() const { return end_hour - start_hour + 1; }
  friend bool operator==(const MouldPeriod&, const MouldPeriod&) = default;
};

// The periods of each of `classes` classes over `hours` hours, in the order
// they start, read from `rows` as SummariseClasses reads them.
// REQUIRES: rows holds hours * classes values; classes >= 1.
std::vector<std::vector<MouldPeriod>> FindMouldPeriods(const float* rows, std::int32_t hours,
                                                       int classes);

// The table: a header row, then a row per period, class by class, each
// class's title first; a class without periods gets one row of "–". With
// `stamp`, the start and the end each have their stamp ("–" where an hour
// has none) in a column before their hour; without it, those columns are
// left out. Columns: class, [start], start hour, [end], end hour, hours,
// peak m, open ("yes" for a period still running at the last hour, else
// "no").
// REQUIRES: titles.size() == periods.size().
std::vector<std::vector<std::string>> PeriodsTable(
    std::span<const std::vector<MouldPeriod>> periods, std::span<const std::string> titles,
    const SummaryFormats& formats, const HourStampLookup& stamp = {});

}  // namespace varno

#endif  // VARNO_PLOT_MOULD_PERIODS_H_
