// The summary of each class must give exact peaks, the first hours that
// reach them and 1, the hours at or above 1, and the last value, from the
// rows as the mould index table lays them out.
#include "plot/class_summary.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace varno {
namespace {

struct Case {
  const char* name;
  std::vector<float> m;  // one class, hour 1 first
  ClassSummary want;
};

void ExpectSummary(const ClassSummary& got, const ClassSummary& want) {
  EXPECT_EQ(got.peak, want.peak);
  EXPECT_EQ(got.peak_hour, want.peak_hour);
  EXPECT_EQ(got.first_mould_hour, want.first_mould_hour);
  EXPECT_EQ(got.mould_hours, want.mould_hours);
  EXPECT_EQ(got.last, want.last);
}

TEST(ClassSummaryTest, OneClassTable) {
  const Case cases[] = {
      {"one hour", {0.0f}, {0.0f, 1, 0, 0, 0.0f}},
      {"never wet", {0.0f, 0.0f, 0.0f}, {0.0f, 1, 0, 0, 0.0f}},
      {"rises below 1", {0.0f, 0.25f, 0.5f, 0.41666666f}, {0.5f, 3, 0, 0, 0.41666666f}},
      // Exactly 1 counts; the float just below it does not.
      {"reaches 1 exactly", {0.0f, 0.99999994f, 1.0f, 0.99999994f}, {1.0f, 3, 3, 1, 0.99999994f}},
      // The peak reached twice is dated at its first hour.
      {"peak twice", {0.0f, 2.0f, 1.5f, 2.0f, 0.0f}, {2.0f, 2, 2, 3, 0.0f}},
      // A decline below 1 and a second rise: the first hour stays, the
      // count takes both stretches.
      {"falls and rises again",
       {0.5f, 1.0f, 1.25f, 0.625f, 0.0f, 1.0f, 1.125f},
       {1.25f, 3, 2, 4, 1.125f}},
      {"peak at the last hour", {0.0f, 0.5f, 3.5f}, {3.5f, 3, 3, 1, 3.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto got = SummariseClasses(c.m.data(), static_cast<std::int32_t>(c.m.size()), 1);
    ASSERT_EQ(got.size(), 1u);
    ExpectSummary(got[0], c.want);
  }
}

TEST(ClassSummaryTest, ReadsEachClassFromItsColumn) {
  // Three hours of three classes, row by row: class 1 never reaches 1,
  // class 2 reaches it at hour 2, class 3 peaks at hour 1.
  const std::vector<float> rows = {0.0f,   0.5f, 4.0f,  //
                                   0.25f,  1.5f, 3.0f,  //
                                   0.125f, 1.0f, 2.0f};
  const auto got = SummariseClasses(rows.data(), 3, 3);
  ASSERT_EQ(got.size(), 3u);
  ExpectSummary(got[0], {0.25f, 2, 0, 0, 0.125f});
  ExpectSummary(got[1], {1.5f, 2, 2, 2, 1.0f});
  ExpectSummary(got[2], {4.0f, 1, 1, 3, 2.0f});
}

TEST(ClassSummaryTest, NoHoursGiveTheZeroSummary) {
  const auto got = SummariseClasses(nullptr, 0, 6);
  ASSERT_EQ(got.size(), 6u);
  for (const ClassSummary& s : got) ExpectSummary(s, {0.0f, 0, 0, 0, 0.0f});
}

SummaryFormats PlainFormats() {
  return {[](std::int32_t hour) { return "h" + std::to_string(hour); },
          [](float value) { return "v" + std::to_string(static_cast<int>(value * 100)); },
          [](double share) { return "s" + std::to_string(static_cast<int>(share * 1000)); }};
}

TEST(ClassSummaryTest, TableAndItsTabSeparatedText) {
  const std::vector<ClassSummary> summaries = {{0.5f, 7, 0, 0, 0.25f}, {2.0f, 9, 3, 4, 1.5f}};
  const std::vector<std::string> titles = {"1 day", "1 week"};
  const auto table = SummaryTable(summaries, titles, 8, PlainFormats());
  EXPECT_EQ(TabSeparated(table),
            "Class\tPeak m\tPeak at hour\tFirst hour m ≥ 1\tHours m ≥ 1\tShare of the record\t"
            "m at the last hour\n"
            "1 day\tv50\th7\t–\th0\ts0\tv25\n"
            "1 week\tv200\th9\th3\th4\ts500\tv150\n");
  // Without hours nothing is dated or measured.
  const auto empty = SummaryTable(summaries, titles, 0, PlainFormats());
  ASSERT_EQ(empty.size(), 3u);
  EXPECT_EQ(empty[1], (std::vector<std::string>{"1 day", "–", "–", "–", "–", "–", "–"}));
}

TEST(ClassSummaryTest, TableWithStamps) {
  const std::vector<ClassSummary> summaries = {{0.5f, 7, 0, 0, 0.25f}, {2.0f, 9, 3, 4, 1.5f}};
  const std::vector<std::string> titles = {"1 day", "1 week"};
  // Hour 9 has no stamp: it reads "–"; an hour that does not exist is not
  // looked up.
  const HourStampLookup stamp = [](std::int32_t hour) -> std::optional<std::string> {
    EXPECT_GT(hour, 0);
    if (hour == 9) return std::nullopt;
    return "d" + std::to_string(hour);
  };
  EXPECT_EQ(TabSeparated(SummaryTable(summaries, titles, 8, PlainFormats(), stamp)),
            "Class\tPeak m\tPeak at hour\tPeak at\tFirst hour m ≥ 1\tFirst m ≥ 1 at\t"
            "Hours m ≥ 1\tShare of the record\tm at the last hour\n"
            "1 day\tv50\th7\td7\t–\t–\th0\ts0\tv25\n"
            "1 week\tv200\th9\t–\th3\td3\th4\ts500\tv150\n");
}

TEST(ClassSummaryTest, LegendLines) {
  const SummaryFormats formats = PlainFormats();
  EXPECT_EQ(SummaryLine({0.5f, 7, 0, 0, 0.25f}, "1 day", 8, formats),
            "1 day: peak m v50 at hour h7; m stays below 1; m v25 at the last hour");
  EXPECT_EQ(SummaryLine({2.0f, 9, 3, 4, 1.5f}, "1 week", 8, formats),
            "1 week: peak m v200 at hour h9; m ≥ 1 from hour h3 on, for h4 hours (s500); "
            "m v150 at the last hour");
  EXPECT_EQ(SummaryLine({1.0f, 2, 2, 1, 0.5f}, "2 weeks", 8, formats),
            "2 weeks: peak m v100 at hour h2; m ≥ 1 from hour h2 on, for h1 hour (s125); "
            "m v50 at the last hour");
  EXPECT_EQ(SummaryLine({}, "1 day", 0, formats), "");
}

}  // namespace
}  // namespace varno
