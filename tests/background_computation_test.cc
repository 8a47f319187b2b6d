// The start-up computation on a thread of its own, as the windowed program
// runs it beside the toolkit's start-up, gives what it gives in turn: the
// same mould index bit for bit, or the same failure report.
#include "shell/background_computation.h"

#include <cstring>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "base/fpu.h"
#include "io/file_format.h"
#include "model/hour_tables.h"
#include "model/model_state.h"
#include "shell/startup.h"
#include "tests/testing/test_support.h"

namespace varno {
namespace {

using testing::ReadFile;
using testing::ScopedWorkingDirectory;
using testing::TempDir;
using testing::WriteFile;

TEST(BackgroundComputationTest, GivesWhatTheComputationInTurnGives) {
  SetModelFloatingPoint();
  const std::string example = ReadFile(VARNO_SOURCE_DIR "/examples/Inputm.txt");
  struct Case {
    const char* what;
    std::optional<std::string> climate;
    bool fails;
  };
  const Case cases[] = {
      {"the example", example, false},
      {"a field that is not a number",
       example.substr(0, example.find('\n') + 1) + "2001-01-01 01:00\tabc\t0.5\t\r\n", true},
      {"no Inputm.txt", std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TempDir dir;
    if (c.climate) WriteFile(dir.File(kClimateFileName), *c.climate);
    const ScopedWorkingDirectory in_dir(dir.path());
    const ProgramSettings settings{DecimalSeparator::FullStop(), CharacterSet::Named("C")};
    ModelState in_turn;
    const std::optional<StartupFailure> expected = RunStartupComputation(in_turn, settings);
    ASSERT_EQ(expected.has_value(), c.fails);

    ModelState beside;
    BackgroundComputation computation(beside, settings);
    const std::optional<StartupFailure>& result = computation.Result();
    EXPECT_EQ(&computation.Result(), &result);  // waited for once, kept
    ASSERT_EQ(result.has_value(), expected.has_value());
    if (expected) {
      EXPECT_EQ(result->box_text, expected->box_text);
      EXPECT_EQ(result->cause, expected->cause);
      continue;
    }
    ASSERT_EQ(beside.HourCount, in_turn.HourCount);
    ASSERT_GT(beside.HourCount, 0);
    for (int i = 1; i <= beside.HourCount; ++i) {
      ASSERT_EQ(std::memcmp(beside.MouldIndex.RowData(i), in_turn.MouldIndex.RowData(i),
                            sizeof(float) * ClassCount),
                0)
          << "hour " << i;
    }
  }
}

}  // namespace
}  // namespace varno
