/*
 * Finds each class's runs of hours with m at least 1 in one row-by-row pass, then lays those runs
 * out as a table of texts. FindMouldPeriods keeps one running period per class, closes it at the
 * first hour below 1, and marks a run still going after the last hour as open. PeriodsTable
 * formats the periods with SummaryFormats, and with the hour-stamp lookup when one is given.
 */
#include "plot/mould_periods.h"

#include <cstddef>
#include <optional>

namespace varno {

namespace {

constexpr const char* kNone = "–";

}  // namespace

std::vector<std::vector<MouldPeriod>> FindMouldPeriods(const float* rows, std::int32_t hours,
                                                       int classes) {
  const auto count = static_cast<std::size_t>(classes);
  std::vector<std::vector<MouldPeriod>> out(count);
  // The period each class is in at the current hour, if any.
  std::vector<MouldPeriod> running(count);
  std::vector<bool> in_period(count, false);
  const float* row = rows;
  // Hours count from 1 and row moves by one row of count values per hour, so hour h reads rows[(h
  // - 1) * classes + c].
  for (std::int32_t hour = 1; hour <= hours; ++hour, row += count) {
    for (std::size_t c = 0; c < count; ++c) {
      const float m = row[c];
      MouldPeriod& p = running[c];
      // NaN fails this test, so it ends a run just as a value below 1 does.
      if (m >= 1.0f) {
        if (!in_period[c]) {
          in_period[c] = true;
          p = {hour, hour, m, hour, false};
        } else if (m > p.peak) {
          p.peak = m;
          p.peak_hour = hour;
        }
        p.end_hour = hour;
      } else if (in_period[c]) {
        in_period[c] = false;
        out[c].push_back(p);
      }
    }
  }
  // Runs that no value below 1 closed end at the last hour and are marked open.
  for (std::size_t c = 0; c < count; ++c) {
    if (!in_period[c]) continue;
    running[c].open = true;
    out[c].push_back(running[c]);
  }
  return out;
}

std::vector<std::vector<std::string>> PeriodsTable(
    std::span<const std::vector<MouldPeriod>> periods, std::span<const std::string> titles,
    const SummaryFormats& formats, const HourStampLookup& stamp) {
  const bool stamps = static_cast<bool>(stamp);
  std::vector<std::vector<std::string>> table;
  std::vector<std::string> header = {"Class"};
  if (stamps) header.push_back("Start");
  header.push_back("Start hour");
  if (stamps) header.push_back("End");
  header.insert(header.end(), {"End hour", "Hours", "Peak m", "Open"});
  table.push_back(header);
  const auto stamp_of = [&](std::int32_t hour) {
    std::optional<std::string> s = stamp(hour);
    // An absent or empty stamp shows as the dash.
    return s && !s->empty() ? *s : std::string(kNone);
  };
  for (std::size_t c = 0; c < periods.size(); ++c) {
    if (periods[c].empty()) {
      // Filled to the header's width, which already counts the stamp columns when there are any.
      std::vector<std::string> row(header.size(), kNone);
      row[0] = titles[c];
      table.push_back(row);
      continue;
    }
    for (const MouldPeriod& p : periods[c]) {
      std::vector<std::string> row = {titles[c]};
      if (stamps) row.push_back(stamp_of(p.start_hour));
      row.push_back(formats.hour(p.start_hour));
      if (stamps) row.push_back(stamp_of(p.end_hour));
      row.insert(row.end(), {formats.hour(p.end_hour), formats.hour(p.Hours()),
                             formats.value(p.peak), p.open ? "yes" : "no"});
      table.push_back(row);
    }
  }
  return table;
}

}  // namespace varno
