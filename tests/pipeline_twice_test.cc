// The core computing twice in one process: two climates, each into a model
// state of its own, the second computed while the first is still held. Each
// result file must hold the bytes that a fresh run of the program on that
// climate alone writes.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "base/fpu.h"
#include "engine/computation.h"
#include "examples/synthetic_climate.h"
#include "io/file_format.h"
#include "io/result_writer.h"
#include "model/model_state.h"
#include "tests/testing/test_support.h"

namespace varno {
namespace {

using testing::ReadFile;
using testing::RunVarno;
using testing::ScopedWorkingDirectory;
using testing::TempDir;
using testing::WriteFile;

// `hours` hours of the synthetic climate of `seed`, in the layout of a
// climate file (as examples/gen_climate writes it).
std::string SyntheticClimateText(int hours, unsigned seed) {
  SyntheticClimate climate(seed);
  std::string text;
  for (int h = 0; h < hours; ++h) {
    const auto [temperature, humidity] = climate.Next();
    char line[64];
    std::snprintf(line, sizeof line, "h%d\t%.1f\t%.3f\t\r\n", h, temperature, humidity);
    text += line;
  }
  return text;
}

// One climate: its folder, and the state the pipeline fills from it.
struct Computation {
  const char* name;
  std::string climate;
  TempDir dir;
  ModelState state;
};

// What the program writes for `climate` when it runs on it alone.
std::string FreshRunOf(const std::string& climate) {
  TempDir dir;
  WriteFile(dir.File(kClimateFileName), climate);
  const testing::RunResult run = RunVarno(dir.path());
  EXPECT_EQ(run.exit_code, 0) << run.err;
  return ReadFile(dir.File(kResultFileName));
}

TEST(PipelineTwiceTest, TwoClimatesInOneProcessEachGiveTheirOwnFreshResult) {
  SetModelFloatingPoint();
  Computation computations[] = {
      {"the bundled example",
       ReadFile(std::string(VARNO_SOURCE_DIR) + "/examples/Inputm.txt"),
       {},
       {}},
      // Longer than the example, with other weather: rows the first state
      // never filled, and different values in the rows it did.
      {"a synthetic climate", SyntheticClimateText(30000, 3), {}, {}},
  };
  // Both computed before either is written: the second computation leaves
  // the first state as it was.
  for (Computation& c : computations) {
    SCOPED_TRACE(c.name);
    WriteFile(c.dir.File(kClimateFileName), c.climate);
    const ScopedWorkingDirectory cwd(c.dir.path());
    const ComputationStage* failed = nullptr;
    ASSERT_NO_THROW(RunComputation(c.state, ClimateFile{kClimateFileName}, {}, &failed));
    EXPECT_EQ(failed, nullptr);
  }
  for (Computation& c : computations) {
    SCOPED_TRACE(c.name);
    const ScopedWorkingDirectory cwd(c.dir.path());
    WriteResults(c.state.MouldIndex, c.state.HourCount);
  }
  for (const Computation& c : computations) {
    SCOPED_TRACE(c.name);
    const std::string computed = ReadFile(c.dir.File(kResultFileName));
    const std::string fresh = FreshRunOf(c.climate);
    ASSERT_FALSE(fresh.empty());
    // Compared whole; a difference is not printed (megabytes of text).
    EXPECT_TRUE(computed == fresh)
        << computed.size() << " bytes computed, " << fresh.size() << " from a fresh run";
  }
  EXPECT_TRUE(ReadFile(computations[0].dir.File(kResultFileName)) !=
              ReadFile(computations[1].dir.File(kResultFileName)));
}

}  // namespace
}  // namespace varno
