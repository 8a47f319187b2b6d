/*
 * Reduces the row-major mould index table to one ClassSummary per class, then formats those
 * summaries as a table of texts, tab-separated text or a legend sentence. An hour of 0, or a
 * missing stamp, is written as the dash.
 */
#include "plot/class_summary.h"

#include <cstddef>

namespace varno {

namespace {

constexpr const char* kNone = "–";

// Hour 0 marks an hour that never occurred, so it shows as the dash rather than being formatted.
std::string HourOrNone(std::int32_t hour, const SummaryFormats& formats) {
  return hour > 0 ? formats.hour(hour) : kNone;
}

// A missing or empty stamp also reads as the dash, so a stamp cell is never blank.
std::string StampOrNone(std::int32_t hour, const HourStampLookup& stamp) {
  if (hour <= 0) return kNone;
  std::optional<std::string> s = stamp(hour);
  return s && !s->empty() ? *s : std::string(kNone);
}

}  // namespace

// For example, 900 mould hours in a 1750-hour record give about 0.514; without hours the share is
// 0 rather than a division by zero.
double Share(const ClassSummary& summary, std::int32_t hours) {
  return hours > 0 ? static_cast<double>(summary.mould_hours) / hours : 0.0;
}

std::vector<ClassSummary> SummariseClasses(const float* rows, std::int32_t hours, int classes) {
  const auto count = static_cast<std::size_t>(classes);
  std::vector<ClassSummary> out(count);
  if (hours <= 0) return out;
  // Worked in locals, so that the loop keeps them apart from the rows.
  std::vector<ClassSummary> work(count);
  for (std::size_t c = 0; c < count; ++c) {
    // Seeding from hour 1's values, together with the strict > below, keeps the first hour of the
    // peak: m 0.5, 0.7, 0.7 gives a peak of 0.7 at hour 2.
    work[c].peak = rows[c];
    work[c].peak_hour = 1;
  }
  const float* row = rows;
  for (std::int32_t hour = 1; hour <= hours; ++hour, row += count) {
    for (std::size_t c = 0; c < count; ++c) {
      const float m = row[c];
      ClassSummary& s = work[c];
      if (m > s.peak) {
        s.peak = m;
        s.peak_hour = hour;
      }
      if (m >= 1.0f) {
        // mould_hours is still 0 only at the first hour m reaches 1, so that hour is recorded;
        // later hours only add to the count.
        if (s.mould_hours == 0) s.first_mould_hour = hour;
        ++s.mould_hours;
      }
    }
  }
  // The loop leaves row one row past the end, so the last hour's row begins count values back.
  const float* last_row = row - count;
  for (std::size_t c = 0; c < count; ++c) {
    work[c].last = last_row[c];
    out[c] = work[c];
  }
  return out;
}

std::vector<std::vector<std::string>> SummaryTable(std::span<const ClassSummary> summaries,
                                                   std::span<const std::string> titles,
                                                   std::int32_t hours,
                                                   const SummaryFormats& formats,
                                                   const HourStampLookup& stamp) {
  const bool stamps = static_cast<bool>(stamp);
  std::vector<std::vector<std::string>> table;
  // The header and each row push their cells in the same order, with the stamp columns only when
  // there is a stamp lookup, so the cells line up with the header.
  std::vector<std::string> header = {"Class", "Peak m", "Peak at hour"};
  if (stamps) header.push_back("Peak at");
  header.push_back("First hour m ≥ 1");
  if (stamps) header.push_back("First m ≥ 1 at");
  header.insert(header.end(), {"Hours m ≥ 1", "Share of the record", "m at the last hour"});
  table.push_back(header);
  for (std::size_t c = 0; c < summaries.size(); ++c) {
    const ClassSummary& s = summaries[c];
    if (hours <= 0) {
      // Without hours, every cell except the title is the dash.
      std::vector<std::string> row(header.size(), kNone);
      row[0] = titles[c];
      table.push_back(row);
      continue;
    }
    std::vector<std::string> row = {titles[c], formats.value(s.peak),
                                    HourOrNone(s.peak_hour, formats)};
    if (stamps) row.push_back(StampOrNone(s.peak_hour, stamp));
    row.push_back(HourOrNone(s.first_mould_hour, formats));
    if (stamps) row.push_back(StampOrNone(s.first_mould_hour, stamp));
    // mould_hours is a count of hours, so it uses the hour format.
    row.insert(row.end(), {formats.hour(s.mould_hours), formats.share(Share(s, hours)),
                           formats.value(s.last)});
    table.push_back(row);
  }
  return table;
}

std::string TabSeparated(const std::vector<std::vector<std::string>>& table) {
  std::string text;
  for (const auto& row : table) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (i > 0) text += '\t';
      text += row[i];
    }
    text += '\n';
  }
  return text;
}

std::string SummaryLine(const ClassSummary& summary, const std::string& title, std::int32_t hours,
                        const SummaryFormats& formats) {
  if (hours <= 0) return {};
  std::string line = title + ": peak m " + formats.value(summary.peak) + " at hour " +
                     formats.hour(summary.peak_hour) + "; ";
  if (summary.mould_hours > 0) {
    line += "m ≥ 1 from hour " + formats.hour(summary.first_mould_hour) + " on, for " +
            formats.hour(summary.mould_hours) + (summary.mould_hours == 1 ? " hour" : " hours") +
            " (" + formats.share(Share(summary, hours)) + ")";
  } else {
    line += "m stays below 1";
  }
  return line + "; m " + formats.value(summary.last) + " at the last hour";
}

}  // namespace varno
