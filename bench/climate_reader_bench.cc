// Speed of reading climate records: the number conversion alone, against
// std::from_chars on the same texts, and the whole reader on realistic
// lines held in memory.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "base/fpu.h"
#include "io/climate_reader.h"
#include "io/number_reader.h"
#include "model/hour_tables.h"
#include "model/model_state.h"

namespace varno {
namespace {

// Temperatures with one or two decimals and humidities with three.
std::vector<std::string> Fields(int count) {
  std::vector<std::string> fields;
  // A fixed seed for the linear congruential generator gives every run, and both conversion
  // benchmarks, the same texts.
  std::uint32_t state = 12345;
  for (int k = 0; k < count; ++k) {
    state = state * 1664525u + 1013904223u;
    // Hundredths of a degree from -2000 to 3999, that is -20.00 to 39.99.
    const int t = static_cast<int>(state >> 16) % 6000 - 2000;
    const int rh = static_cast<int>(state >> 8) % 1001;
    char text[32];
    // Odd k gets two decimals and even k one; for t = 1234 that is "12.34" or "12.4", since 34 %
    // 10 keeps only the last digit.
    std::snprintf(text, sizeof text, k % 2 ? "%d.%02d" : "%d.%d", t / 100,
                  std::abs(t % 100) % (k % 2 ? 100 : 10));
    fields.emplace_back(text);
    // rh runs to 1000, so the % 1000 here turns that case into "0.000".
    std::snprintf(text, sizeof text, "0.%03d", rh % 1000);
    fields.emplace_back(text);
  }
  return fields;
}

void BM_ExtendedFromChars(benchmark::State& state) {
  // The reader's conversion runs under the model's floating-point setting; the std::from_chars
  // baseline runs without it.
  SetModelFloatingPoint();
  const auto fields = Fields(4096);
  const auto separator = DecimalSeparator::FullStop();
  for (auto _ : state) {
    for (const auto& field : fields) {
      Extended value;
      ExtendedFromChars(field.data(), field.data() + field.size(), value, separator);
      benchmark::DoNotOptimize(StoreSingle(value, 1));
    }
  }
  // Two fields per count, so each iteration counts 8192 items.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(fields.size()));
}
BENCHMARK(BM_ExtendedFromChars);

void BM_FromCharsBaseline(benchmark::State& state) {
  const auto fields = Fields(4096);
  for (auto _ : state) {
    for (const auto& field : fields) {
      float value;
      std::from_chars(field.data(), field.data() + field.size(), value);
      benchmark::DoNotOptimize(value);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(fields.size()));
}
BENCHMARK(BM_FromCharsBaseline);

// The reader on `hours` lines like those of a real file, fed in 1 MiB blocks.
void BM_ClimateParser(benchmark::State& state) {
  SetModelFloatingPoint();
  const auto fields = Fields(4096);
  std::string text;
  for (int64_t h = 0; h < state.range(0); ++h) {
    // k is even, so each line pairs a temperature with the humidity after it, and the pairs repeat
    // every 4096 hours.
    const auto k = static_cast<std::size_t>(h % 4096) * 2;
    text += "2001-01-01 00:00\t" + fields[k] + "\t" + fields[k + 1] + "\t\r\n";
  }
  constexpr std::size_t kBlock = 1 << 20;
  for (auto _ : state) {
    ModelState model;  // the reader needs no tables
    // Reserving up front keeps vector growth out of the timed parse.
    model.Temperature.reserve(static_cast<std::size_t>(state.range(0)) + 1);
    model.RelHumidity.reserve(static_cast<std::size_t>(state.range(0)) + 1);
    ClimateParser parser(model.Temperature, model.RelHumidity, model.HourCount,
                         DecimalSeparator::FullStop());
    // Block edges fall inside lines, so Feed also gets lines split across calls; the last block is
    // shorter.
    for (std::size_t at = 0; at < text.size(); at += kBlock) {
      parser.Feed(text.data() + at, std::min(kBlock, text.size() - at));
    }
    // Finish comes after the last Feed.
    parser.Finish();
    benchmark::DoNotOptimize(model.HourCount);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ClimateParser)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace varno
