// The five stages block by block against each stage over the whole record in
// turn: the same mould index and flags after success, and after a failure
// the same failing stage with the same fault and hour, whichever blocks the
// faults fall in and whichever stage meets its fault first.
#include "model/stage_blocks.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <limits>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "base/errors.h"
#include "base/fpu.h"
#include "engine/computation.h"
#include "io/file_format.h"
#include "model/iso_tables.h"
#include "model/model_state.h"
#include "tests/testing/stage_orders.h"
#include "tests/testing/test_support.h"

namespace varno {
namespace {

using testing::OverflowingDeclineAt;
using testing::PlainRecord;
using testing::SyntheticRecord;
using testing::WetHoursFrom;

constexpr int B = kBlockHours;
constexpr int kHours = 3 * B + 100;  // three whole blocks and a short one
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

void Humidity(ModelState& s, int hour, float value) {
  s.RelHumidity[static_cast<std::size_t>(hour)] = value;
}
void Temperature(ModelState& s, int hour, float value) {
  s.Temperature[static_cast<std::size_t>(hour)] = value;
}
// The faults of each stage that a record can reach. (CountDryHours fails only
// on a ratio that is not a number, which ComputeHumidityRatio never stores.)
void CritFault(ModelState& s, int hour) { Temperature(s, hour, kNaN); }
void RatioOverflow(ModelState& s, int hour) { Humidity(s, hour, -3.4e38f); }  // / 0.8 and less
void RatioInvalid(ModelState& s, int hour) { Humidity(s, hour, kNaN); }
void WetFault(ModelState& s, int hour) { OverflowingDeclineAt(s, hour, 1); }
// m = w / 0: at hour 1 already, 0 / 0.
void MouldFault(ModelState& s) { s.ClassHours[3] = 0; }

struct Case {
  const char* name;
  int hours;
  unsigned seed;  // 0: the plain record (dry at 20 °C)
  std::function<void(ModelState&)> edit;
  int stage;  // the stage the whole record's order fails at, -1 for none
  int hour;   // and its hour
};

const Case kCases[] = {
    {"SyntheticSeveralBlocks", kHours, 3, [](ModelState&) {}, -1, 0},
    {"SyntheticLongRecord", 40 * B + 17, 11, [](ModelState&) {}, -1, 0},
    {"NoHours", 0, 3, [](ModelState&) {}, -1, 0},
    {"OneHour", 1, 3, [](ModelState&) {}, -1, 0},
    {"ExactlyOneBlock", B, 5, [](ModelState&) {}, -1, 0},
    {"OneBlockAndAnHour", B + 1, 5, [](ModelState&) {}, -1, 0},
    {"DeclinesAcrossABlockEdge", kHours, 0,
     [](ModelState& s) {
       // The wet hours end just before the edge; the window of the decline
       // and of the reset read rows of the block before.
       WetHoursFrom(s, B - 20, B - 1, 1);
       WetHoursFrom(s, 2 * B - 100, 2 * B - 90, 4);
     },
     -1, 0},
    {"CritAtTheFirstHour", kHours, 0, [](ModelState& s) { CritFault(s, 1); }, 0, 1},
    {"CritAtABlocksLastHour", kHours, 3, [](ModelState& s) { CritFault(s, B); }, 0, B},
    {"CritAtABlocksFirstHour", kHours, 3, [](ModelState& s) { CritFault(s, B + 1); }, 0, B + 1},
    {"CritAtTheLastHour", kHours, 0, [](ModelState& s) { CritFault(s, kHours); }, 0, kHours},
    {"RatioAtABlocksLastHour", kHours, 3, [](ModelState& s) { RatioOverflow(s, 2 * B); }, 1, 2 * B},
    {"RatioNotANumberAtABlocksFirstHour", kHours, 0,
     [](ModelState& s) { RatioInvalid(s, 2 * B + 1); }, 1, 2 * B + 1},
    {"WetAtABlocksLastHour", kHours, 0, [](ModelState& s) { WetFault(s, B); }, 3, B},
    {"WetAtABlocksFirstHour", kHours, 0, [](ModelState& s) { WetFault(s, B + 1); }, 3, B + 1},
    {"WetWindowAcrossABlockEdge", kHours, 0, [](ModelState& s) { WetFault(s, B + 100); }, 3,
     B + 100},
    {"WetAtTheLastHour", kHours, 0, [](ModelState& s) { WetFault(s, kHours); }, 3, kHours},
    {"MouldIndexAtTheFirstHour", kHours, 3, MouldFault, 4, 1},
    // Two stages at once, the earlier stage failing later in the record.
    {"MouldIndexThenWetInALaterBlock", kHours, 0,
     [](ModelState& s) {
       MouldFault(s);
       WetFault(s, 2 * B + 500);
     },
     3, 2 * B + 500},
    {"WetThenRatioInTheLastBlock", kHours, 0,
     [](ModelState& s) {
       WetFault(s, 1000);
       RatioOverflow(s, 3 * B + 50);
     },
     1, 3 * B + 50},
    {"WetThenCritAtTheLastHour", kHours, 0,
     [](ModelState& s) {
       WetFault(s, 1000);
       CritFault(s, kHours);
     },
     0, kHours},
    {"RatioThenCritAtTheNextBlocksFirstHour", kHours, 3,
     [](ModelState& s) {
       RatioOverflow(s, 100);
       CritFault(s, B + 1);
     },
     0, B + 1},
    {"RatioThenCritInTheSameBlock", kHours, 3,
     [](ModelState& s) {
       RatioOverflow(s, 100);
       CritFault(s, 200);
     },
     0, 200},
    {"CritThenRatioLater", kHours, 3,
     [](ModelState& s) {
       CritFault(s, 100);
       RatioOverflow(s, 2 * B);
     },
     0, 100},
    {"MouldIndexThenRatioThenCrit", kHours, 0,
     [](ModelState& s) {
       MouldFault(s);
       RatioOverflow(s, B + 7);
       CritFault(s, 3 * B);
     },
     0, 3 * B},
    // The class-by-class order: the lowest faulting class's fault, even
    // when a higher class's comes blocks earlier.
    {"WetHigherClassFirstLowerClassLater", kHours, 0,
     [](ModelState& s) {
       OverflowingDeclineAt(s, 1000, 4);
       OverflowingDeclineAt(s, 2 * B + 500, 1);
     },
     3, 2 * B + 500},
    {"WetLowerClassFirstHigherClassLater", kHours, 0,
     [](ModelState& s) {
       OverflowingDeclineAt(s, 1000, 1);
       OverflowingDeclineAt(s, 2 * B + 500, 4);
     },
     3, 1000},
    {"WetHigherClassThenRatioLater", kHours, 0,
     [](ModelState& s) {
       OverflowingDeclineAt(s, 1000, 4);
       RatioOverflow(s, B + 5);
     },
     1, B + 5},
};

// A case by its name in a failure's message.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class StageBlocksTest : public ::testing::TestWithParam<Case> {};

TEST_P(StageBlocksTest, BlocksGiveWhatTheWholeRecordOrderGives) {
  SetModelFloatingPoint();
  const Case& c = GetParam();
  ModelState state;
  InitTables(state.IsoTemp, state.IsoHumidity, state.ClassHours);
  if (c.seed == 0) {
    PlainRecord(state, c.hours);
  } else {
    SyntheticRecord(state, c.hours, c.seed);
  }
  c.edit(state);

  const testing::StagesOutcome expected = testing::RunWholeRecordOrder(state);
  // The case fails where it says, so that each stage and edge is covered.
  ASSERT_EQ(expected.failed_stage, c.stage) << Describe(expected);
  if (c.stage >= 0) {
    ASSERT_NE(expected.failure.find(", hour " + std::to_string(c.hour)), std::string::npos)
        << expected.failure;
  } else {
    ASSERT_EQ(expected.mould_index.size(), static_cast<std::size_t>(c.hours) * ClassCount);
  }
  // The whole record at once, and known a few blocks and a part at a time
  // (as while it is read), or a block and an hour at a time.
  for (const int step : {0, 3 * B + 5, B + 1}) {
    ModelState blocks_state;
    blocks_state.HourCount = state.HourCount;
    blocks_state.Temperature = state.Temperature;
    blocks_state.RelHumidity = state.RelHumidity;
    InitTables(blocks_state.IsoTemp, blocks_state.IsoHumidity, blocks_state.ClassHours);
    std::copy(std::begin(state.ClassHours), std::end(state.ClassHours),
              std::begin(blocks_state.ClassHours));
    const testing::StagesOutcome blocks = testing::RunBlockOrder(blocks_state, step);
    EXPECT_TRUE(SameOutcome(blocks, expected))
        << "steps of " << step << " hours\nblocks: " << Describe(blocks)
        << "\nwhole record: " << Describe(expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Records, StageBlocksTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& param) {
                           return std::string(param.param.name);
                         });

// Through the program's own pipeline, from a climate file: the entry of the
// stage table whose address the report names, and the hour, when a later
// stage fails in the first block and an earlier one in the last; in a record
// long enough for blocks to run while it is read, with the earlier stage's
// fault before and after the end of the reading.
TEST(StageBlocksPipelineTest, TheEarlierStagesFailureIsReportedWithItsEntry) {
  SetModelFloatingPoint();
  struct FileCase {
    const char* name;
    int hours;
    std::function<void(ModelState&)> edit;
    const char* stage;
    int hour;
  };
  const FileCase cases[] = {
      {"the decline alone", kHours, [](ModelState& s) { WetFault(s, B + 3); }, "AccumulateWetHours",
       B + 3},
      {"the decline, then the ratio", kHours,
       [](ModelState& s) {
         WetFault(s, 300);
         RatioOverflow(s, 3 * B + 9);
       },
       "ComputeHumidityRatio", 3 * B + 9},
      {"a long record: the ratio", 200000, [](ModelState& s) { RatioOverflow(s, 70000); },
       "ComputeHumidityRatio", 70000},
      {"a long record: the decline of a higher class, then of class 1", 200000,
       [](ModelState& s) {
         OverflowingDeclineAt(s, 1000, 4);
         OverflowingDeclineAt(s, 199000, 1);
       },
       "AccumulateWetHours", 199000},
      {"a long record: the decline, then the ratio", 200000,
       [](ModelState& s) {
         WetFault(s, 1000);
         RatioOverflow(s, 199990);
       },
       "ComputeHumidityRatio", 199990},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    ModelState record;
    PlainRecord(record, c.hours);
    c.edit(record);
    std::string text;
    for (int i = 1; i <= c.hours; ++i) {
      char line[80];
      std::snprintf(line, sizeof line, "%d\t%.9g\t%.9g\t\r\n", i,
                    static_cast<double>(record.Temperature[static_cast<std::size_t>(i)]),
                    static_cast<double>(record.RelHumidity[static_cast<std::size_t>(i)]));
      text += line;
    }
    testing::TempDir dir;
    testing::WriteFile(dir.File(kClimateFileName), text);
    const testing::ScopedWorkingDirectory cwd(dir.path());
    ModelState state;
    const ComputationStage* failed = nullptr;
    int hour = 0;
    try {
      RunComputation(state, ClimateFile{kClimateFileName}, {}, &failed);
    } catch (const Error& e) {
      hour = e.Hour();
    }
    ASSERT_NE(failed, nullptr);
    EXPECT_STREQ(failed->name, c.stage);
    EXPECT_EQ(hour, c.hour);
  }
}

}  // namespace
}  // namespace varno
