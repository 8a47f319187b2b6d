// The warnings after reading: one line per kind of suspicious value, at the
// first record of that kind, with the count of the others; the values
// themselves are stored as before.
#include "io/input_notes.h"

#include <algorithm>
#include <clocale>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/fpu.h"
#include "engine/computation.h"
#include "io/climate_buffer.h"
#include "io/climate_reader.h"
#include "io/decimal_separator.h"
#include "io/file_format.h"
#include "model/model_state.h"
#include "tests/testing/test_support.h"

namespace varno {
namespace {

class InputNotesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Sets the C locale again, in case an earlier test in the process left another one that could
    // change how numbers are read or written.
    SetModelFloatingPoint();
    std::setlocale(LC_ALL, "C");
  }

  // The warning lines of `bytes`, fed in blocks of `block` bytes.
  static std::vector<std::string> Warnings(const std::string& bytes, std::size_t block) {
    ModelState state;
    ClimateParser parser(state.Temperature, state.RelHumidity, state.HourCount,
                         DecimalSeparator::FullStop());
    // The last block may be short: for 22 bytes in blocks of 5, the feeds are 5, 5, 5, 5 and 2.
    // Finish follows the last feed and comes before the notes are read.
    for (std::size_t at = 0; at < bytes.size(); at += block) {
      parser.Feed(bytes.data() + at, std::min(block, bytes.size() - at));
    }
    parser.Finish();
    return parser.Notes().Lines(kClimateFileName);
  }
};

TEST_F(InputNotesTest, OneLinePerKindAtItsFirstRecord) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> want;
  };
  // "plain values" shows that the limits themselves (-100, 101, 0 and 1) and -0 raise no warning.
  // Every other case names only the first line of each kind, and gives the value as written,
  // without its spaces. In the last case the order is fixed by kind, not by line number.
  const Case cases[] = {
      {"plain values", "a\t20\t0.5\t\nb\t-100\t1\t\nc\t101\t0\t\nd\t5\t-0\t\n", {}},
      {"humidity in percent",
       "a\t20\t0.5\t\nb\t20\t 75 \t\nc\t20\t80\t\nd\t20\t1.0000001\t\n",
       {"Inputm.txt:2: warning: humidity 75 is above 1 and is taken as 1 (2 more lines like it)"}},
      {"one negative humidity",
       "a\t20\t-0.25\t\n",
       {"Inputm.txt:1: warning: humidity -0.25 is below 0 and the hour is dry for every class"}},
      {"temperatures on both sides",
       "a\t-100.5\t0.5\t\nb\t150\t0.5\t\nc\t101.5\t0.5\t\nd\t-1e3\t0.5\t\n",
       {"Inputm.txt:1: warning: temperature -100.5 is below -100 degrees and is taken as -100 "
        "(1 more line like it)",
        "Inputm.txt:2: warning: temperature 150 is above 101 degrees and is taken as 101 "
        "(1 more line like it)"}},
      {"every kind, in a fixed order",
       "a\t200\t-1\t\nb\t-200\t2\t\n",
       {"Inputm.txt:2: warning: humidity 2 is above 1 and is taken as 1",
        "Inputm.txt:1: warning: humidity -1 is below 0 and the hour is dry for every class",
        "Inputm.txt:2: warning: temperature -200 is below -100 degrees and is taken as -100",
        "Inputm.txt:1: warning: temperature 200 is above 101 degrees and is taken as 101"}},
  };
  for (const Case& c : cases) {
    // The whole file at once, then single bytes, then blocks of 5: the notes must not depend on
    // where a block cuts a field or a line.
    for (const std::size_t block : {c.bytes.size(), std::size_t{1}, std::size_t{5}}) {
      SCOPED_TRACE(std::string(c.name) + ", block " + std::to_string(block));
      EXPECT_EQ(Warnings(c.bytes, block), c.want);
    }
  }
}

TEST_F(InputNotesTest, CountsAreGroupedInThousands) {
  std::string bytes;
  // 9812 lines: the first is named and the other 9811 are counted, grouped with a comma when no
  // group symbol is given.
  for (int i = 0; i < 9812; ++i) bytes += "t\t20\t75\t\n";
  EXPECT_EQ(Warnings(bytes, bytes.size()),
            std::vector<std::string>{"Inputm.txt:1: warning: humidity 75 is above 1 and is "
                                     "taken as 1 (9,811 more lines like it)"});
}

// On screen the count takes the reader's group symbol; none groups nothing.
TEST_F(InputNotesTest, TheCountTakesTheGroupSymbolAskedFor) {
  ModelState state;
  InputNotes notes;
  std::string bytes;
  // 1235 lines give 1234 more. An empty group symbol leaves the digits ungrouped, and U+202F is a
  // narrow no-break space.
  for (int i = 0; i < 1235; ++i) bytes += "t\t20\t75\t\n";
  ReadClimateBuffer(bytes.data(), bytes.size(), DecimalSeparator::FullStop(), state.Temperature,
                    state.RelHumidity, state.HourCount, {}, &notes);
  const std::string head = "Inputm.txt:1: warning: humidity 75 is above 1 and is taken as 1 (";
  const std::pair<std::string, std::string> cases[] = {
      {".", "1.234"}, {"\u202f", "1\u202f234"}, {"", "1234"}, {",", "1,234"}};
  for (const auto& [group, count] : cases) {
    EXPECT_EQ(notes.Lines(kClimateFileName, group),
              std::vector<std::string>{head + count + " more lines like it)"})
        << group;
  }
}

TEST_F(InputNotesTest, ValuesAreStoredAsBefore) {
  ModelState state;
  InputNotes notes;
  // A temperature of -150 stays -150 in storage, though the warning says it is taken as -100. The
  // humidity of 75 is stored as 1, and -0.5 is stored as it is. Records start at index 1.
  const std::string bytes = "a\t-150\t75\t\nb\t20\t-0.5\t\n";
  ReadClimateBuffer(bytes.data(), bytes.size(), DecimalSeparator::FullStop(), state.Temperature,
                    state.RelHumidity, state.HourCount, {}, &notes);
  ASSERT_EQ(state.HourCount, 2);
  EXPECT_EQ(state.Temperature[1], -150.0f);
  EXPECT_EQ(state.RelHumidity[1], 1.0f);
  EXPECT_EQ(state.RelHumidity[2], -0.5f);
  EXPECT_EQ(notes.Lines(kClimateFileName).size(), 3u);
}

TEST_F(InputNotesTest, EachComputationKeepsItsOwnNotes) {
  const testing::TempDir dir;
  const testing::ScopedWorkingDirectory in(dir.path());
  testing::WriteFile(dir.File(kClimateFileName), "a\t20\t95\t\n");
  ModelState first;
  // Two separate states and runs: the second run's clean file leaves its own notes empty, and the
  // first result still holds its single warning afterwards, so the runs share no notes.
  const ComputationResult noted = RunComputation(first, ClimateFile{kClimateFileName}, {});
  testing::WriteFile(dir.File(kClimateFileName), "a\t20\t0.5\t\n");
  ModelState second;
  const ComputationResult clean = RunComputation(second, ClimateFile{kClimateFileName}, {});
  EXPECT_TRUE(clean.notes.Empty());
  EXPECT_EQ(
      noted.notes.Lines(kClimateFileName),
      std::vector<std::string>{"Inputm.txt:1: warning: humidity 95 is above 1 and is taken as 1"});
}

}  // namespace
}  // namespace varno
