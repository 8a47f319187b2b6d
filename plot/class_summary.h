// What each class's curve comes to over the whole record: its peak m and
// the first hour that reaches it, when m first reaches 1 (the wet hours
// have reached the class's duration), how long m stays at 1 or above, and m
// at the last hour. Worked out once, in one pass over the rows, and laid out
// as a table of texts that the window, its legend and the page all show.
#ifndef VARNO_PLOT_CLASS_SUMMARY_H_
#define VARNO_PLOT_CLASS_SUMMARY_H_

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace varno {

struct ClassSummary {
  float peak = 0.0f;                  // the largest m
  std::int32_t peak_hour = 0;         // the first hour with m == peak; 0: no hours
  std::int32_t first_mould_hour = 0;  // the first hour with m >= 1; 0: none
  std::int32_t mould_hours = 0;       // the hours with m >= 1
  float last = 0.0f;                  // m at the last hour
};

// The summary of each of `classes` classes over `hours` hours, read from
// `rows`: hour 1's `classes` values first (class 1 first), then hour 2's, and
// so on, as the mould index table stores them. Hours count from 1. With no
// hours every class gets the zero summary (peak_hour 0).
// REQUIRES: rows holds hours * classes values; classes >= 1.
std::vector<ClassSummary> SummariseClasses(const float* rows, std::int32_t hours, int classes);

// The share of the record's `hours` hours that have m >= 1 (0 without
// hours).
double Share(const ClassSummary& summary, std::int32_t hours);

// How the summary's numbers read; the caller's locale decides. Each gives
// UTF-8 text.
struct SummaryFormats {
  std::function<std::string(std::int32_t)> hour;  // "1,234"
  std::function<std::string(float)> value;        // an m, "0.417"
  std::function<std::string(double)> share;       // a fraction of the record, "12.5 %"
};

// The time stamp of an hour, when the record has one for it.
using HourStampLookup = std::function<std::optional<std::string>(std::int32_t)>;

// The table: a header row, then one row per class, the class's title first.
// Columns: class, peak m, hour of the peak, first hour m >= 1, hours m >= 1,
// their share of the record, m at the last hour. An hour that does not exist
// (no hours, or m never reaches 1) reads "–". With `stamp`, the peak and the
// first hour m >= 1 each have their stamp in a column after their hour
// ("–" where there is none).
// REQUIRES: titles.size() == summaries.size().
std::vector<std::vector<std::string>> SummaryTable(std::span<const ClassSummary> summaries,
                                                   std::span<const std::string> titles,
                                                   std::int32_t hours,
                                                   const SummaryFormats& formats,
                                                   const HourStampLookup& stamp = {});

// A table as tab-separated text: cells joined by tabs, each row ended by a
// line feed.
std::string TabSeparated(const std::vector<std::vector<std::string>>& table);

// One class's row as a sentence for the legend: "1 week: peak m 2.71 at hour
// 1,234; m >= 1 from hour 100 on, for 900 hours (51.4 %); m 0.5 at the last
// hour", or "...; m stays below 1; ..." when it never reaches 1. Empty
// without hours.
std::string SummaryLine(const ClassSummary& summary, const std::string& title, std::int32_t hours,
                        const SummaryFormats& formats);

}  // namespace varno

#endif  // VARNO_PLOT_CLASS_SUMMARY_H_
