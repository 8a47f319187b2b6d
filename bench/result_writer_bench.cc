// The real field and "Outputm.txt": the field formatter on mould-index
// values and on random floats, against std::to_chars with the same 15
// significant digits as a baseline, and the whole writer.
#include <unistd.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include "io/real_field.h"
#include "io/result_writer.h"
#include "io/result_writer_internal.h"
#include "model/hour_tables.h"
#include "model/iso_tables.h"
#include "model/model_state.h"

namespace varno {
namespace {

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
      const bool wet_hour = wet_weather && uniform(random) < 0.9f - 0.1f * static_cast<float>(c);
      if (wet_hour) wet[c] += 1.0f;
      if (dry > 168) wet[c] *= 0.995f;
      if (dry > 504) wet[c] = 0.0f;
      values[static_cast<std::size_t>(hour) * ClassCount + static_cast<std::size_t>(c)] =
          wet[c] / static_cast<float>(kClassHours[c]);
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
    const auto bits = static_cast<std::uint32_t>(random());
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

// WriteResults over range(0) hours into a fresh temporary folder, divided
// as `plan` says; range(1) 0: mould indices as the model makes them, 1: a
// random value in every cell, so no field repeats the one above it.
// Each pass replaces the file of the pass before, as a second run of the
// program does; the file system then spends much of the time cutting the old
// file and, on ext4, flushing the new one when it is closed. With
// `new_file` the file is removed between passes, outside the timing, so that
// what is measured is formatting and writing.
void WriteResultsWith(benchmark::State& state, const ResultWriterPlan& plan,
                      bool new_file = false) {
  const auto hours = static_cast<int>(state.range(0));
  const std::vector<float> values =
      state.range(1) == 0 ? MouldSeries(hours)
                          : RandomFloats(static_cast<std::size_t>(hours) * ClassCount);
  ModelState model;
  model.ReserveHourTables();
  for (int hour = 1; hour <= hours; ++hour) {
    for (int c = 1; c <= ClassCount; ++c) {
      model.MouldIndex[hour][c] = values[static_cast<std::size_t>((hour - 1) * ClassCount + c - 1)];
    }
  }
  model.HourCount = hours;

  namespace fs = std::filesystem;
  std::string folder = (fs::temp_directory_path() / "varno-bench-XXXXXX").string();
  if (::mkdtemp(folder.data()) == nullptr) {
    state.SkipWithError("cannot make a temporary folder");
    return;
  }
  const fs::path previous = fs::current_path();
  fs::current_path(folder);
  for (auto _ : state) {
    if (new_file) {
      state.PauseTiming();
      fs::remove(kResultFileName);
      state.ResumeTiming();
    }
    WriteResults(model.MouldIndex, model.HourCount, plan);
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(fs::file_size(kResultFileName)));
  state.SetItemsProcessed(state.iterations() * hours * ClassCount);
  fs::current_path(previous);
  fs::remove_all(folder);
}

ResultWriterPlan OneThread() {
  ResultWriterPlan plan;
  plan.second_thread = false;
  return plan;
}

// As the program writes: blocks formatted on two threads.
void BM_WriteResults(benchmark::State& state) { WriteResultsWith(state, ResultWriterPlan{}); }
// The same blocks formatted and written by the calling thread alone, for
// what the second thread gains.
void BM_WriteResultsOneThread(benchmark::State& state) { WriteResultsWith(state, OneThread()); }
// Both into a new file each pass.
void BM_WriteResultsNewFile(benchmark::State& state) {
  WriteResultsWith(state, ResultWriterPlan{}, true);
}
void BM_WriteResultsNewFileOneThread(benchmark::State& state) {
  WriteResultsWith(state, OneThread(), true);
}
// Two threads with range(2) lines per block (6241: the program's), mould
// indices, a new file.
void BM_WriteResultsBlockRows(benchmark::State& state) {
  ResultWriterPlan plan;
  plan.rows_per_block = static_cast<int>(state.range(2));
  WriteResultsWith(state, plan, true);
}

#define VARNO_WRITER_BENCHMARK(name)             \
  BENCHMARK(name)                                \
      ->ArgsProduct({{100000, 1000000}, {0, 1}}) \
      ->Unit(benchmark::kMillisecond)            \
      ->UseRealTime()
VARNO_WRITER_BENCHMARK(BM_WriteResults);
VARNO_WRITER_BENCHMARK(BM_WriteResultsOneThread);
VARNO_WRITER_BENCHMARK(BM_WriteResultsNewFile);
VARNO_WRITER_BENCHMARK(BM_WriteResultsNewFileOneThread);
BENCHMARK(BM_WriteResultsBlockRows)
    ->ArgsProduct({{1000000}, {0}, {1600, 6241, 25600}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The largest file the program can write (10 million hours, about 1.6 GB,
// and 240 MB of mould indices to fill first): only when the environment
// sets VARNO_BENCH_MOST_HOURS, so that a plain run stays light.
[[maybe_unused]] const bool kMostHoursRegistered = [] {
  if (std::getenv("VARNO_BENCH_MOST_HOURS") == nullptr) return false;
  for (auto* bench :
       {benchmark::RegisterBenchmark("BM_WriteResults", BM_WriteResults),
        benchmark::RegisterBenchmark("BM_WriteResultsOneThread", BM_WriteResultsOneThread),
        benchmark::RegisterBenchmark("BM_WriteResultsNewFile", BM_WriteResultsNewFile),
        benchmark::RegisterBenchmark("BM_WriteResultsNewFileOneThread",
                                     BM_WriteResultsNewFileOneThread)}) {
    bench->Args({MaxHours, 0})->Unit(benchmark::kMillisecond)->UseRealTime();
  }
  return true;
}();

}  // namespace
}  // namespace varno
