// The whole start-up computation in process on the bundled example climate
// (examples/Inputm.txt): what must hold of any result, whatever the climate.
// The stages themselves are pinned in crit_humidity_test.cc and
// wet_hours_test.cc.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "base/fpu.h"
#include "io/file_format.h"
#include "model/hour_tables.h"
#include "model/iso_tables.h"
#include "model/model_state.h"
#include "shell/pipeline.h"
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
    RunPipeline(state_);
  }

  TempDir dir_;
  int lines_ = 0;
  // The state the pipeline filled; its members under their own names.
  ModelState state_;
  const std::int32_t& HourCount = state_.HourCount;
  const HumoOutput& RelHumidity = state_.RelHumidity;
  const HourTable& HumidityRatio = state_.HumidityRatio;
  const HourTable& CritHumidity = state_.CritHumidity;
  const HourTable& DryHours = state_.DryHours;
  const HourTable& WetHours = state_.WetHours;
  const HourTable& DeclineFactor = state_.DeclineFactor;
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

  // Nothing above HourCount.
  for (const HourTable* table :
       {&HumidityRatio, &CritHumidity, &DryHours, &WetHours, &DeclineFactor, &MouldIndex}) {
    for (int c = 1; c <= ClassCount; ++c) EXPECT_EQ((*table)[HourCount + 1][c], 0.0f);
  }
}

}  // namespace
}  // namespace varno
