// The whole start-up computation in process on the bundled example climate
// (examples/Inputm.txt): what must hold of any result, whatever the climate,
// in the tables of every stage (kept whole here, by running the stages over
// the record the pipeline read, one after the other). The stages themselves
// are pinned in crit_humidity_test.cc and wet_hours_test.cc, their blocks in
// stage_blocks_test.cc.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "base/fpu.h"
#include "engine/computation.h"
#include "io/file_format.h"
#include "model/crit_humidity.h"
#include "model/hour_tables.h"
#include "model/iso_tables.h"
#include "model/model_state.h"
#include "model/wet_hours.h"
#include "tests/testing/model_support.h"
#include "tests/testing/test_support.h"

namespace varno {
namespace {

using testing::Bits;
using testing::QuotientInExtended;
using testing::ReadFile;
using testing::ScopedWorkingDirectory;
using testing::TempDir;
using testing::WriteFile;

class ModelStagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetModelFloatingPoint();
    const std::string input = ReadFile(std::string(VARNO_SOURCE_DIR) + "/examples/Inputm.txt");
    lines_ = static_cast<int>(std::count(input.begin(), input.end(), '\n'));
    WriteFile(dir_.File(kClimateFileName), input);
    const ScopedWorkingDirectory in_dir(dir_.path());
    RunComputation(state_, ClimateFile{kClimateFileName}, {});
    const ModelState& s = state_;
    ComputeCritHumidity(s.Temperature, s.IsoTemp, s.IsoHumidity, HourCount, tables_.CritHumidity);
    ComputeHumidityRatio(RelHumidity, CritHumidity, HourCount, tables_.HumidityRatio);
    CountDryHours(HumidityRatio, HourCount, tables_.DryHours);
    DeclineFlags applied = {};
    AccumulateWetHours(HumidityRatio, DryHours, HourCount, tables_.WetHours, tables_.DeclineFactor,
                       applied);
  }

  TempDir dir_;
  int lines_ = 0;
  // The state the pipeline filled, and the whole tables of the stages before
  // MouldIndex; their members under their own names.
  ModelState state_;
  testing::WholeTables tables_;
  const std::int32_t& HourCount = state_.HourCount;
  const HumoOutput& RelHumidity = state_.RelHumidity;
  const HourTable& HumidityRatio = tables_.HumidityRatio;
  const HourTable& CritHumidity = tables_.CritHumidity;
  const HourTable& DryHours = tables_.DryHours;
  const HourTable& WetHours = tables_.WetHours;
  const HourTable& DeclineFactor = tables_.DeclineFactor;
  const HourTable& MouldIndex = state_.MouldIndex;
};

TEST_F(ModelStagesTest, ExampleClimateGivesAPlausibleMouldIndex) {
  ASSERT_EQ(HourCount, lines_);
  ASSERT_GT(HourCount, 2 * 504);
  // The example's humidities are fractions from 0 to 1, so every ratio is
  // at least 0 and every decline factor (a mean of dry ratios) below 1.
  for (int i = 1; i <= HourCount; ++i) {
    ASSERT_GE(RelHumidity[static_cast<std::size_t>(i)], 0.0f) << i;
    ASSERT_LE(RelHumidity[static_cast<std::size_t>(i)], 1.0f) << i;
  }

  bool some_curve_rises_and_falls = false;
  for (int c = 1; c <= ClassCount; ++c) {
    SCOPED_TRACE("class " + std::to_string(c));
    EXPECT_EQ(MouldIndex[1][c], 0.0f);
    float max = 0;
    bool rises = false, falls = false;
    for (int i = 1; i <= HourCount; ++i) {
      const float m = MouldIndex[i][c];
      const float w = WetHours[i][c];
      ASSERT_TRUE(std::isfinite(m)) << i;
      // m = w / ClassHours, divided in extended and rounded once; w counts
      // wet hours, at most one per hour after the first, and declines and
      // resets only lower it.
      ASSERT_EQ(Bits(m), Bits(QuotientInExtended(w, static_cast<float>(kClassHours[c - 1])))) << i;
      ASSERT_GE(w, 0.0f) << i;
      ASSERT_LE(w, static_cast<float>(i - 1)) << i;
      if (i > 1) {
        ASSERT_LE(w, WetHours[i - 1][c] + 1) << i;
        rises |= m > MouldIndex[i - 1][c];
        falls |= m < MouldIndex[i - 1][c];
      }
      const float f = DeclineFactor[i][c];
      ASSERT_GE(f, 0.0f) << i;
      ASSERT_LT(f, 1.0f) << i;
      if (f != 0) {
        ASSERT_GT(DryHours[i][c], 168.0f) << i;
      }
      // A wet hour of class c is a wet hour of every longer class.
      if (c > 1) {
        ASSERT_LE(CritHumidity[i][c], CritHumidity[i][c - 1]) << i;
        ASSERT_GE(HumidityRatio[i][c], HumidityRatio[i][c - 1]) << i;
        ASSERT_LE(DryHours[i][c], DryHours[i][c - 1]) << i;
      }
      max = std::max(max, m);
    }
    if (max > 0.1f && rises && falls) some_curve_rises_and_falls = true;
  }
  EXPECT_TRUE(some_curve_rises_and_falls);

#if !defined(__EMSCRIPTEN__)
  // Nothing above HourCount. (In the browser MouldIndex has the record's
  // rows only: there is no row above it.)
  for (int c = 1; c <= ClassCount; ++c) EXPECT_EQ(MouldIndex[HourCount + 1][c], 0.0f);
#endif
}

}  // namespace
}  // namespace varno
