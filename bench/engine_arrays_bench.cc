// The engine's whole computation on ready arrays of temperature and
// humidity (ClimateArrays, engine/computation.h), each run on a new model
// state as a front end runs it: the baseline that the Python module's
// varno.compute is measured against (python/bench/compute_bench.py).
//
// The arrays come from VARNO_ARRAYS, a file of n float64 temperatures
// followed by n float64 humidities (native byte order), so that both sides
// compute the same hours; without it, 10,000,000 hours of the synthetic
// climate of the example.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

#include <benchmark/benchmark.h>

#include "base/fpu.h"
#include "engine/computation.h"
#include "examples/synthetic_climate.h"
#include "model/model_state.h"

namespace {

struct Arrays {
  std::vector<double> temperature;
  std::vector<double> humidity;
};

Arrays Load() {
  Arrays arrays;
  const char* path = std::getenv("VARNO_ARRAYS");
  if (path == nullptr) {
    varno::SyntheticClimate climate(1);
    for (int i = 0; i < 10'000'000; ++i) {
      const auto hour = climate.Next();
      arrays.temperature.push_back(hour.temperature);
      arrays.humidity.push_back(hour.humidity);
    }
    return arrays;
  }
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) throw std::runtime_error(std::string("cannot read ") + path);
  const auto bytes = static_cast<std::size_t>(in.tellg());
  const std::size_t hours = bytes / (2 * sizeof(double));
  arrays.temperature.resize(hours);
  arrays.humidity.resize(hours);
  in.seekg(0);
  in.read(reinterpret_cast<char*>(arrays.temperature.data()),
          static_cast<std::streamsize>(hours * sizeof(double)));
  in.read(reinterpret_cast<char*>(arrays.humidity.data()),
          static_cast<std::streamsize>(hours * sizeof(double)));
  return arrays;
}

// Each run is timed from the call to its return, as varno.compute's is on
// the Python side: a new state before, its release after, neither timed.
void BM_ComputeArrays(benchmark::State& bench) {
  static const Arrays arrays = Load();
  varno::SetModelFloatingPoint();
  const varno::ClimateArrays source{arrays.temperature, arrays.humidity};
  for (auto _ : bench) {
    auto state = std::make_unique<varno::ModelState>();
    const auto start = std::chrono::steady_clock::now();
    varno::RunComputation(*state, source, varno::ComputationOptions{});
    bench.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    benchmark::DoNotOptimize(state->MouldIndex.RowData(state->HourCount));
  }
  bench.counters["hours"] = static_cast<double>(arrays.temperature.size());
}
BENCHMARK(BM_ComputeArrays)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

}  // namespace
