// The real field and "Outputm.txt": the field formatter on mould-index
// values and on random floats, against std::to_chars with the same 15
// significant digits as a baseline, and the whole writer.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "io/real_field.h"
#include "io/result_writer.h"
#include "model/hour_tables.h"

namespace varno {
namespace {

constexpr float kClassHours[ClassCount] = {24, 168, 336, 672, 1344, 2016};

// Mould indices as the model makes them: a wet-hour count per class that
// grows in wet hours, stays put through short dry spells, declines by a
// factor after long ones and is reset after very long ones, divided by the
// class duration. Row-major, six classes per hour.
std::vector<float> MouldSeries(int hours) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> uniform(0.0f, 1.0f);
  std::vector<float> values(static_cast<std::size_t>(hours) * ClassCount);
  float wet[ClassCount] = {};
  int dry = 0;
  bool wet_weather = false;
  for (int hour = 0; hour < hours; ++hour) {
    if (uniform(random) < 0.02f) wet_weather = !wet_weather;
    dry = wet_weather ? 0 : dry + 1;
    for (int c = 0; c < ClassCount; ++c) {
      const bool wet_hour = wet_weather && uniform(random) < 0.9f - 0.1f * c;
      if (wet_hour) wet[c] += 1.0f;
      if (dry > 168) wet[c] *= 0.995f;
      if (dry > 504) wet[c] = 0.0f;
      values[static_cast<std::size_t>(hour) * ClassCount + c] = wet[c] / kClassHours[c];
    }
  }
  return values;
}

// Random bit patterns of finite floats, both signs.
std::vector<float> RandomFloats(std::size_t count) {
  std::mt19937 random(11);
  std::vector<float> values;
  values.reserve(count);
  while (values.size() < count) {
    const std::uint32_t bits = random();
    if ((bits & 0x7F800000u) != 0x7F800000u) values.push_back(std::bit_cast<float>(bits));
  }
  return values;
}

// Non-zero mould indices only: zero takes a fast path of its own.
std::vector<float> NonZeroMould() {
  std::vector<float> values;
  for (const float v : MouldSeries(20000)) {
    if (v != 0.0f) values.push_back(v);
  }
  return values;
}

void FormatAll(benchmark::State& state, const std::vector<float>& values) {
  char field[kRealFieldWidth];
  for (auto _ : state) {
    for (const float v : values) {
      FormatRealField(v, field);
      benchmark::DoNotOptimize(field);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}

void ToCharsAll(benchmark::State& state, const std::vector<float>& values) {
  char field[64];
  for (auto _ : state) {
    for (const float v : values) {
      benchmark::DoNotOptimize(
          std::to_chars(field, field + sizeof field, v, std::chars_format::scientific, 14));
      benchmark::DoNotOptimize(field);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}

void BM_FormatRealField_Mould(benchmark::State& state) {
  static const std::vector<float> values = NonZeroMould();
  FormatAll(state, values);
}
void BM_ToChars_Mould(benchmark::State& state) {
  static const std::vector<float> values = NonZeroMould();
  ToCharsAll(state, values);
}
void BM_FormatRealField_Random(benchmark::State& state) {
  static const std::vector<float> values = RandomFloats(100000);
  FormatAll(state, values);
}
void BM_ToChars_Random(benchmark::State& state) {
  static const std::vector<float> values = RandomFloats(100000);
  ToCharsAll(state, values);
}
void BM_FormatRealField_Zero(benchmark::State& state) {
  static const std::vector<float> values(100000, 0.0f);
  FormatAll(state, values);
}
BENCHMARK(BM_FormatRealField_Mould);
BENCHMARK(BM_ToChars_Mould);
BENCHMARK(BM_FormatRealField_Random);
BENCHMARK(BM_ToChars_Random);
BENCHMARK(BM_FormatRealField_Zero);

// WriteResults over range(0) hours into a fresh temporary folder;
// range(1) 0: mould indices as the model makes them, 1: a random value in
// every cell, so no field repeats the one above it.
void BM_WriteResults(benchmark::State& state) {
  const auto hours = static_cast<int>(state.range(0));
  const std::vector<float> values =
      state.range(1) == 0 ? MouldSeries(hours)
                          : RandomFloats(static_cast<std::size_t>(hours) * ClassCount);
  ResetModelStorage(hours);
  for (int hour = 1; hour <= hours; ++hour) {
    for (int c = 1; c <= ClassCount; ++c) {
      MouldIndex[hour][c] = values[static_cast<std::size_t>(hour - 1) * ClassCount + c - 1];
    }
  }
  HourCount = hours;

  namespace fs = std::filesystem;
  std::string folder = (fs::temp_directory_path() / "varno-bench-XXXXXX").string();
  if (::mkdtemp(folder.data()) == nullptr) {
    state.SkipWithError("cannot make a temporary folder");
    return;
  }
  const fs::path previous = fs::current_path();
  fs::current_path(folder);
  for (auto _ : state) WriteResults();
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(fs::file_size(kResultFileName)));
  state.SetItemsProcessed(state.iterations() * hours * ClassCount);
  fs::current_path(previous);
  fs::remove_all(folder);
  ResetModelStorage(hours);
}
BENCHMARK(BM_WriteResults)
    ->ArgsProduct({{100000, 1000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace varno
