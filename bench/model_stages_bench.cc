// The mould-model stages (critical humidity, humidity ratio, dry count,
// wet count with its decline and reset, mould index), each alone and chained, at
// 1M and 10M hours of a synthetic climate: a seasonal and a daily cycle of
// temperature and humidity, humid spells of one to six days, dry weeks in
// between (so that declines and resets happen), values rounded to 0.1 °C
// and 0.001 as in a climate file. Deterministic.
//
// The stages are the model's table (kModelStages in model/model_stages.h),
// each benchmark named after its stage, run block by block over the record
// as a computation runs them. The stages run once
// untimed first, so the first touch of MouldIndex's pages is not counted; a
// stage timed alone then finds in its block tables what the stages before
// it left there for the record's last block (inputs of the same kind).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "base/fpu.h"
#include "examples/synthetic_climate.h"
#include "model/hour_tables.h"
#include "model/iso_tables.h"
#include "model/model_state.h"
#include "model/model_stages.h"

namespace varno {
namespace {

float Rounded(double value, double unit) {
  return static_cast<float>(std::nearbyint(value / unit) * unit);
}

// The state the stages run on, made once per process: its tables reserved,
// its constant tables stored, and Temperature and RelHumidity filled with
// MaxHours hours at the resolution of real records (0.1 degrees, 0.001
// humidity).
ModelState& Model() {
  static ModelState model;
  static bool made = false;
  if (made) return model;
  made = true;
  model.ReserveHourTables();
  InitTables(model.IsoTemp, model.IsoHumidity, model.ClassHours);
  SyntheticClimate climate(7);
  model.Temperature.assign(MaxHours + 1, 0.0f);
  model.RelHumidity.assign(MaxHours + 1, 0.0f);
  for (int i = 1; i <= MaxHours; ++i) {
    const auto [temperature, humidity] = climate.Next();
    model.Temperature[static_cast<std::size_t>(i)] = Rounded(temperature, 0.1);
    model.RelHumidity[static_cast<std::size_t>(i)] = Rounded(humidity, 0.001);
  }
  return model;
}

// Model stages first..last (0-based, inclusive) timed over range(0) hours.
void RunStages(benchmark::State& state, std::size_t first, std::size_t last) {
  SetModelFloatingPoint();
  ModelState& model = Model();
  model.HourCount = static_cast<int>(state.range(0));
  const auto run = [&](std::size_t from, std::size_t to) {
    for (int f = 1; f <= model.HourCount; f += kBlockHours) {
      model.ShowBlock({f, std::min(model.HourCount, f + kBlockHours - 1)});
      for (std::size_t s = from; s <= to; ++s) kModelStages[s].run(model);
    }
  };
  run(0, last);  // inputs, a first touch
  for (auto _ : state) {
    run(first, last);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));  // hours per second
}

// BM_<stage> for each model stage alone, then BM_AllModelStages chained, at
// 1M and 10M hours.
[[maybe_unused]] const bool kRegistered = [] {
  std::vector<benchmark::internal::Benchmark*> benchmarks;
  for (std::size_t s = 0; s < kModelStageCount; ++s) {
    benchmarks.push_back(
        benchmark::RegisterBenchmark(("BM_" + std::string(kModelStages[s].name)).c_str(),
                                     [s](benchmark::State& state) { RunStages(state, s, s); }));
  }
  benchmarks.push_back(benchmark::RegisterBenchmark(
      "BM_AllModelStages",
      [](benchmark::State& state) { RunStages(state, 0, kModelStageCount - 1); }));
  for (benchmark::internal::Benchmark* b : benchmarks) {
    b->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
}  // namespace varno
