// The five mould-model stages (critical humidity, humidity ratio, dry count,
// wet count with its decline and reset, mould index), each alone and chained, at
// 1M and 10M hours of a synthetic climate: a seasonal and a daily cycle of
// temperature and humidity, humid spells of one to six days, dry weeks in
// between (so that declines and resets happen), values rounded to 0.1 °C
// and 0.001 as in a climate file. Deterministic.
//
// Each stage's inputs are computed once before it is timed, and the stage
// runs once untimed first, so the first touch of its table's pages is not
// counted.
#include <cmath>
#include <cstdint>

#include <benchmark/benchmark.h>

#include "base/fpu.h"
#include "examples/synthetic_climate.h"
#include "model/hour_tables.h"
#include "model/iso_tables.h"
#include "shell/pipeline.h"

namespace varno {
namespace {

float Rounded(double value, double unit) {
  return static_cast<float>(std::nearbyint(value / unit) * unit);
}

// Fills Temperature and RelHumidity with MaxHours hours, once per process,
// at the resolution of real records (0.1 degrees, 0.001 humidity).
void MakeClimate() {
  static bool made = false;
  if (made) return;
  made = true;
  SyntheticClimate climate(7);
  Temperature.assign(MaxHours + 1, 0.0f);
  RelHumidity.assign(MaxHours + 1, 0.0f);
  for (int i = 1; i <= MaxHours; ++i) {
    const auto [temperature, humidity] = climate.Next();
    Temperature[static_cast<std::size_t>(i)] = Rounded(temperature, 0.1);
    RelHumidity[static_cast<std::size_t>(i)] = Rounded(humidity, 0.001);
  }
}

// The five model stages: the pipeline after InitTables and ReadClimate.
const Stage* const kStages = kPipelineStages + 2;
constexpr int kModelStageCount = kStageCount - 2;

// Stages first..last (0-based, inclusive) timed over `hours` hours.
void RunStages(benchmark::State& state, int first, int last) {
  SetModelFloatingPoint();
  InitTables();
  MakeClimate();
  HourCount = static_cast<int>(state.range(0));
  const StageContext context;
  for (int s = 0; s <= last; ++s) kStages[s](context);  // inputs, and a first touch
  for (auto _ : state) {
    for (int s = first; s <= last; ++s) kStages[s](context);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));  // hours per second
}

void BM_ComputeCritHumidity(benchmark::State& state) { RunStages(state, 0, 0); }
void BM_ComputeHumidityRatio(benchmark::State& state) { RunStages(state, 1, 1); }
void BM_CountDryHours(benchmark::State& state) { RunStages(state, 2, 2); }
void BM_AccumulateWetHours(benchmark::State& state) { RunStages(state, 3, 3); }
void BM_ComputeMouldIndex(benchmark::State& state) { RunStages(state, 4, 4); }
void BM_AllFiveStages(benchmark::State& state) { RunStages(state, 0, kModelStageCount - 1); }

#define VARNO_STAGE_BENCHMARK(name) \
  BENCHMARK(name)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)

VARNO_STAGE_BENCHMARK(BM_ComputeCritHumidity);
VARNO_STAGE_BENCHMARK(BM_ComputeHumidityRatio);
VARNO_STAGE_BENCHMARK(BM_CountDryHours);
VARNO_STAGE_BENCHMARK(BM_AccumulateWetHours);
VARNO_STAGE_BENCHMARK(BM_ComputeMouldIndex);
VARNO_STAGE_BENCHMARK(BM_AllFiveStages);

}  // namespace
}  // namespace varno
