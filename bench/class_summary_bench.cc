// Time of the summary per class over a record of the most hours the tables
// hold, against the least any pass must do: one read of every value, each
// class's largest kept.
#include <algorithm>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "model/hour_tables.h"
#include "plot/class_summary.h"

namespace varno {
namespace {

// Rows of m that rise by a class's step for a while, stay, and fall back, as
// the mould index does over wet and dry spells.
const std::vector<float>& MouldRows() {
  static const std::vector<float> rows = [] {
    std::vector<float> m(static_cast<std::size_t>(MaxHours) * ClassCount);
    std::uint32_t state = 2024;
    float value[ClassCount] = {};
    for (std::size_t i = 0; i < static_cast<std::size_t>(MaxHours); ++i) {
      state = state * 1664525u + 1013904223u;
      const bool wet = (state >> 28) < 9;
      for (int c = 0; c < ClassCount; ++c) {
        value[c] = wet ? value[c] + 1.0f / static_cast<float>(24 << c) : value[c] * 0.999f;
        m[i * ClassCount + static_cast<std::size_t>(c)] = value[c];
      }
    }
    return m;
  }();
  return rows;
}

void BM_SummariseClasses(benchmark::State& state) {
  const auto& rows = MouldRows();
  for (auto _ : state) {
    benchmark::DoNotOptimize(SummariseClasses(rows.data(), MaxHours, ClassCount));
  }
  state.SetItemsProcessed(state.iterations() * MaxHours);
}
BENCHMARK(BM_SummariseClasses)->Unit(benchmark::kMillisecond);

void BM_LargestPerClassBaseline(benchmark::State& state) {
  const auto& rows = MouldRows();
  for (auto _ : state) {
    float peak[ClassCount] = {};
    const float* row = rows.data();
    for (int i = 0; i < MaxHours; ++i, row += ClassCount) {
      for (int c = 0; c < ClassCount; ++c) peak[c] = std::max(peak[c], row[c]);
    }
    benchmark::DoNotOptimize(peak);
  }
  state.SetItemsProcessed(state.iterations() * MaxHours);
}
BENCHMARK(BM_LargestPerClassBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace varno
