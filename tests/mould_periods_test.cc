// The periods with m >= 1 must start and end at the right hours, carry their
// own peak, be marked open only when still running at the last hour, and
// read as a table with or without the record's time stamps.
#include "plot/mould_periods.h"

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
  std::vector<MouldPeriod> want;
};

TEST(MouldPeriodsTest, OneClassTable) {
  const Case cases[] = {
      {"no hours", {}, {}},
      {"never reaches 1", {0.0f, 0.5f, 0.99999994f, 0.25f}, {}},
      // Exactly 1 counts; the float just below it ends the period.
      {"one hour at 1", {0.5f, 1.0f, 0.99999994f}, {{2, 2, 1.0f, 2, false}}},
      {"crosses twice, the second open",
       {0.5f, 1.0f, 1.5f, 1.25f, 0.75f, 0.0f, 1.125f, 2.0f},
       {{2, 4, 1.5f, 3, false}, {7, 8, 2.0f, 8, true}}},
      // A peak reached twice in a period is dated at its first hour.
      {"peak twice", {1.0f, 3.0f, 2.0f, 3.0f, 0.5f}, {{1, 4, 3.0f, 2, false}}},
      {"from the first hour to the last", {1.0f, 1.0f, 1.0f}, {{1, 3, 1.0f, 1, true}}},
      {"only the last hour", {0.0f, 0.0f, 4.0f}, {{3, 3, 4.0f, 3, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto got = FindMouldPeriods(c.m.data(), static_cast<std::int32_t>(c.m.size()), 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], c.want);
  }
}

TEST(MouldPeriodsTest, ReadsEachClassFromItsColumn) {
  // Class 1 never, class 2 from hour 2 on (open), class 3 at hours 1 and 3.
  const std::vector<float> rows = {0.0f,  0.5f, 4.0f,  //
                                   0.25f, 1.5f, 0.5f,  //
                                   0.5f,  1.0f, 2.0f,  //
                                   0.0f,  1.0f, 0.0f};
  const auto got = FindMouldPeriods(rows.data(), 4, 3);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_TRUE(got[0].empty());
  EXPECT_EQ(got[1], (std::vector<MouldPeriod>{{2, 4, 1.5f, 2, true}}));
  EXPECT_EQ(got[2], (std::vector<MouldPeriod>{{1, 1, 4.0f, 1, false}, {3, 3, 2.0f, 3, false}}));
  EXPECT_EQ(got[1][0].Hours(), 3);
}

SummaryFormats TaggedFormats() {
  return {[](std::int32_t hour) { return "h" + std::to_string(hour); },
          [](float value) { return "v" + std::to_string(static_cast<int>(value * 100)); },
          [](double share) { return "s" + std::to_string(static_cast<int>(share * 1000)); }};
}

TEST(MouldPeriodsTest, TableWithAndWithoutStamps) {
  const std::vector<std::vector<MouldPeriod>> periods = {
      {}, {{2, 4, 1.5f, 3, false}, {7, 8, 2.0f, 8, true}}};
  const std::vector<std::string> titles = {"1 day", "1 week"};
  EXPECT_EQ(TabSeparated(PeriodsTable(periods, titles, TaggedFormats())),
            "Class\tStart hour\tEnd hour\tHours\tPeak m\tOpen\n"
            "1 day\t–\t–\t–\t–\t–\n"
            "1 week\th2\th4\th3\tv150\tno\n"
            "1 week\th7\th8\th2\tv200\tyes\n");
  // Hour 8 has no stamp, and hour 4's is empty: both read "–".
  const HourStampLookup stamp = [](std::int32_t hour) -> std::optional<std::string> {
    if (hour == 8) return std::nullopt;
    if (hour == 4) return std::string();
    return "d" + std::to_string(hour);
  };
  EXPECT_EQ(TabSeparated(PeriodsTable(periods, titles, TaggedFormats(), stamp)),
            "Class\tStart\tStart hour\tEnd\tEnd hour\tHours\tPeak m\tOpen\n"
            "1 day\t–\t–\t–\t–\t–\t–\t–\n"
            "1 week\td2\th2\t–\th4\th3\tv150\tno\n"
            "1 week\td7\th7\t–\th8\th2\tv200\tyes\n");
}

}  // namespace
}  // namespace varno
