// The five mould-model stages (Parts 4.1, 4.2), each alone and chained, at
// 1M and 10M hours of a synthetic climate: a seasonal and a daily cycle of
// temperature and humidity, humid spells of one to six days, dry weeks in
// between (so that declines and resets happen), values rounded to 0.1 °C
// and 0.001 as in a climate file. Deterministic.
//
// Each stage's inputs are computed once before it is timed, and the stage
// runs once untimed first, so the first touch of its table's pages is not
// counted.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "model/crit_humidity.h"
#include "model/fpu.h"
#include "model/hour_tables.h"
#include "model/iso_tables.h"
#include "model/wet_hours.h"

namespace varno {
namespace {

// A small deterministic generator (64-bit LCG, upper bits).
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed * 2862933555777941757ULL + 3037000493ULL) {}
  double Uniform() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state_ >> 11) * 0x1.0p-53;
  }

 private:
  std::uint64_t state_;
};

float Rounded(double value, double unit) {
  return static_cast<float>(std::nearbyint(value / unit) * unit);
}

// Fills Temperature and RelHumidity with MaxHours hours, once per process.
void MakeClimate() {
  static bool made = false;
  if (made) return;
  made = true;
  constexpr double kPi = 3.14159265358979323846;
  Random random(7);
  Temperature.assign(MaxHours + 1, 0.0f);
  RelHumidity.assign(MaxHours + 1, 0.0f);
  double spell_left = 0, spell_level = 0, noise = 0;
  for (int i = 1; i <= MaxHours; ++i) {
    const double season = std::cos(2 * kPi * (i / 8760.0 - 0.55));
    const double daily = std::cos(2 * kPi * (i % 24 - 15) / 24.0);
    noise = 0.9 * noise + 0.3 * (random.Uniform() - 0.5);
    Temperature[i] = Rounded(11.0 + 9.0 * season + 4.0 * daily + 2.0 * noise, 0.1);
    if (spell_left <= 0 && random.Uniform() < 0.004) {
      spell_left = 24 + 120 * random.Uniform();
      spell_level = 0.10 + 0.12 * random.Uniform();
    }
    double humidity = 0.78 + 0.06 * season - 0.05 * daily + 0.04 * noise;
    if (spell_left > 0) {
      humidity += spell_level;
      spell_left -= 1;
    }
    RelHumidity[i] = Rounded(std::fmin(humidity, 1.0), 0.001);
  }
}

using StageFn = void (*)();
constexpr StageFn kStages[] = {ComputeCritHumidity, ComputeHumidityRatio, CountDryHours,
                               AccumulateWetHours, ComputeMouldIndex};
constexpr int kStageCount = sizeof kStages / sizeof kStages[0];

// Stages first..last (0-based, inclusive) timed over `hours` hours.
void RunStages(benchmark::State& state, int first, int last) {
  SetModelFloatingPoint();
  InitTables();
  MakeClimate();
  HourCount = static_cast<int>(state.range(0));
  for (int s = 0; s <= last; ++s) kStages[s]();  // inputs, and a first touch
  for (auto _ : state) {
    for (int s = first; s <= last; ++s) kStages[s]();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));  // hours per second
}

void BM_ComputeCritHumidity(benchmark::State& state) { RunStages(state, 0, 0); }
void BM_ComputeHumidityRatio(benchmark::State& state) { RunStages(state, 1, 1); }
void BM_CountDryHours(benchmark::State& state) { RunStages(state, 2, 2); }
void BM_AccumulateWetHours(benchmark::State& state) { RunStages(state, 3, 3); }
void BM_ComputeMouldIndex(benchmark::State& state) { RunStages(state, 4, 4); }
void BM_AllFiveStages(benchmark::State& state) { RunStages(state, 0, kStageCount - 1); }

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
