/*
 * Runs the model's five stages in two orders and reduces each run to a StagesOutcome that
 * SameOutcome can compare. RunWholeRecordOrder feeds each stage's table into the next on a private
 * WholeTables and stops at the first stage that fails. RunBlockOrder works on the state's own
 * tables, either in one ComputeModelInBlocks call or through a BlockRun told of the hours `step`
 * at a time. Both finish in Collect, which copies mould index rows and decline flags only when
 * nothing failed. The record builders write 1-based hours, so Resize (through PlainRecord or
 * SyntheticRecord) must size the state before WetHoursFrom or OverflowingDeclineAt write into it.
 */
#include "tests/testing/stage_orders.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "examples/synthetic_climate.h"
#include "model/crit_humidity.h"
#include "model/hour_tables.h"
#include "model/stage_blocks.h"
#include "model/wet_hours.h"
#include "tests/testing/model_support.h"

namespace varno::testing {

namespace {

// The critical humidities of 20 °C, classes 1 to 6.
constexpr float kCritAt20[ClassCount] = {0.995625019f, 0.986363649f, 0.959347844f,
                                         0.901199996f, 0.84375f,     0.80400002f};

// `hour` must lie in 1..HourCount as sized by Resize; element 0 is left alone.
void Set(ModelState& state, int hour, float temperature, float humidity) {
  state.Temperature[static_cast<std::size_t>(hour)] = temperature;
  state.RelHumidity[static_cast<std::size_t>(hour)] = humidity;
}

// Each series gets hours + 1 elements because element 0 is unused. assign also zeroes whatever an
// earlier record left behind.
void Resize(ModelState& state, int hours) {
  state.HourCount = hours;
  state.Temperature.assign(static_cast<std::size_t>(hours) + 1, 0.0f);
  state.RelHumidity.assign(static_cast<std::size_t>(hours) + 1, 0.0f);
}

// Lays rows 1..HourCount end to end, ClassCount floats each, so 3 hours give 18 values. The flags
// are 1-based, so applied + 1 up to applied + ClassCount + 1 copies classes 1 to 6.
void Collect(const ModelState& s, const HourTable& mould, const DeclineFlags& applied,
             StagesOutcome& outcome) {
  // After a failure the tables may be half written, so both vectors stay empty.
  if (outcome.failed_stage >= 0) return;
  for (int i = 1; i <= s.HourCount; ++i) {
    const float* row = mould.RowData(i);
    outcome.mould_index.insert(outcome.mould_index.end(), row, row + ClassCount);
  }
  outcome.decline_applied.assign(applied + 1, applied + ClassCount + 1);
}

}  // namespace

bool SameOutcome(const StagesOutcome& a, const StagesOutcome& b) {
  return a.failed_stage == b.failed_stage && a.failure == b.failure &&
         a.decline_applied == b.decline_applied &&
         std::equal(a.mould_index.begin(), a.mould_index.end(), b.mould_index.begin(),
                    b.mould_index.end(), [](float x, float y) {
                      // Bit patterns rather than == so that -0 differs from +0 and a NaN matches
                      // only the same NaN. The four-iterator equal also makes vectors of different
                      // lengths unequal.
                      return std::bit_cast<std::uint32_t>(x) == std::bit_cast<std::uint32_t>(y);
                    });
}

std::string Describe(const StagesOutcome& outcome) {
  return "stage " + std::to_string(outcome.failed_stage) + ", " + outcome.failure + ", " +
         std::to_string(outcome.mould_index.size() / ClassCount) + " rows";
}

StagesOutcome RunWholeRecordOrder(const ModelState& s) {
  const int hours = RowsToProcess(s.HourCount);
  // The size given is never below 1, even when `hours` is 0.
  WholeTables t(std::max(hours, 1));
  DeclineFlags applied = {};
  // Each stage reads the table the one before it wrote, so this order is required, and index k is
  // the number reported as failed_stage.
  const std::function<void()> stages[] = {
      [&] { ComputeCritHumidity(s.Temperature, s.IsoTemp, s.IsoHumidity, hours, t.CritHumidity); },
      [&] { ComputeHumidityRatio(s.RelHumidity, t.CritHumidity, hours, t.HumidityRatio); },
      [&] { CountDryHours(t.HumidityRatio, hours, t.DryHours); },
      [&] {
        AccumulateWetHours(t.HumidityRatio, t.DryHours, hours, t.WetHours, t.DeclineFactor,
                           applied);
      },
      [&] { ComputeMouldIndex(t.WetHours, s.ClassHours, hours, t.MouldIndex); },
  };
  StagesOutcome outcome;
  for (int k = 0; k < kModelStageCount; ++k) {
    // The loop stops at the first text other than "no failure", so no later stage runs on a
    // partial table.
    outcome.failure = FailureOf(stages[k]);
    if (outcome.failure != "no failure") {
      outcome.failed_stage = k;
      break;
    }
  }
  Collect(s, t.MouldIndex, applied, outcome);
  return outcome;
}

StagesOutcome RunBlockOrder(ModelState& state, int step) {
  if (!state.HourTablesReserved()) state.ReserveHourTables();
  StagesOutcome outcome;
  if (step <= 0) {
    outcome.failure = FailureOf([&] { ComputeModelInBlocks(state, &outcome.failed_stage); });
  } else {
    BlockRun blocks(state);
    const auto nothing = [](HourSpan) {};
    // Calls Advance at step, 2 * step and so on while below HourCount, each with false, then once
    // at HourCount with true. For example, HourCount 10 and step 4 give 4, 8, then 10.
    for (int known = step; known < state.HourCount; known += step) {
      blocks.Advance(known, false, nothing);
    }
    blocks.Advance(state.HourCount, true, nothing);
    outcome.failed_stage = blocks.Failed();
    // The stage comes from Failed(). The text comes from FailureOf catching what RaiseIfFailed
    // raises, the same form the whole-record order reports.
    outcome.failure = FailureOf([&] { blocks.RaiseIfFailed(); });
  }
  Collect(state, state.MouldIndex, state.DeclineApplied, outcome);
  return outcome;
}

void PlainRecord(ModelState& state, int hours) {
  Resize(state, hours);
  for (int i = 1; i <= hours; ++i) Set(state, i, 20, 0.5f);
}

void SyntheticRecord(ModelState& state, int hours, unsigned seed) {
  Resize(state, hours);
  SyntheticClimate climate(seed);
  for (int i = 1; i <= hours; ++i) {
    const auto [temperature, humidity] = climate.Next();
    // Rounds to tenths of a degree and thousandths of humidity, so 21.37 becomes 21.4 and 0.6524
    // becomes 0.652.
    Set(state, i, static_cast<float>(std::nearbyint(temperature * 10) / 10),
        static_cast<float>(std::nearbyint(humidity * 1000) / 1000));
  }
}

void WetHoursFrom(ModelState& state, int first, int last, int lowest) {
  // The table is 0-based and the classes 1-based, so `lowest` must be 1 to 6.
  for (int i = first; i <= last; ++i) Set(state, i, 20, kCritAt20[lowest - 1]);
}

void OverflowingDeclineAt(ModelState& state, int hour, int lowest) {
  // Wet at hour - 170 and hour - 169, dry from hour - 168 to hour: 169 dry hours, so the dry count
  // reaches 169 exactly at `hour`. For example, hour 200 gives wet hours 30 and 31 and dry hours
  // 32 to 200.
  WetHoursFrom(state, hour - 170, hour - 169, lowest);
  for (int i = hour - 168; i <= hour; ++i) Set(state, i, 20, -2.5e38f);
}

}  // namespace varno::testing
