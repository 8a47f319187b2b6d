// The cost of the exported data at 10M hours: the CSV rows (hour, stamp and
// six values as the shortest text that reads back) beside the same rows
// printed with snprintf's "%.9g" in the C locale, and the stamps of every
// hour asked for in order from the file.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "base/fpu.h"
#include "io/climate_reader.h"
#include "io/data_csv.h"
#include "io/decimal_separator.h"
#include "io/hour_stamps.h"
#include "model/model_state.h"

namespace varno {
namespace {

constexpr int kHours = 10'000'000;
constexpr std::size_t kChunk = std::size_t{1} << 20;

// Mould indices as the model gives them: multiples of 1/24 and of the
// classes' durations, and their declines.
float Value(int hour, int column) {
  return static_cast<float>(hour % 4000) / static_cast<float>(24 * (1 << column)) * 0.97f;
}

void BM_CsvRows(benchmark::State& state) {
  std::string text;
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    for (int h = 1; h <= kHours; ++h) {
      const float values[6] = {Value(h, 0), Value(h, 1), Value(h, 2),
                               Value(h, 3), Value(h, 4), Value(h, 5)};
      AppendCsvRow(h, std::string_view("2001-01-01 00:00"), values, text);
      if (text.size() >= kChunk) {
        bytes += text.size();
        text.clear();
      }
    }
    bytes += text.size();
    text.clear();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_CsvRows)->Unit(benchmark::kMillisecond);

void BM_SnprintfRowsBaseline(benchmark::State& state) {
  std::string text;
  for (auto _ : state) {
    for (int h = 1; h <= kHours; ++h) {
      char line[256];
      const int n = std::snprintf(
          line, sizeof line, "%d,%s,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g\r\n", h, "2001-01-01 00:00",
          static_cast<double>(Value(h, 0)), static_cast<double>(Value(h, 1)),
          static_cast<double>(Value(h, 2)), static_cast<double>(Value(h, 3)),
          static_cast<double>(Value(h, 4)), static_cast<double>(Value(h, 5)));
      text.append(line, static_cast<std::size_t>(n));
      if (text.size() >= kChunk) text.clear();
    }
    benchmark::DoNotOptimize(text.data());
    text.clear();
  }
}
BENCHMARK(BM_SnprintfRowsBaseline)->Unit(benchmark::kMillisecond);

// Every hour's stamp, in order, from a file of kHours lines (made once in a
// folder of its own, the working directory).
void BM_HourStampsInOrder(benchmark::State& state) {
  char folder[] = "/tmp/varno-data-csv-XXXXXX";
  if (::mkdtemp(folder) == nullptr || ::chdir(folder) != 0) std::abort();
  std::FILE* out = std::fopen("Inputm.txt", "wb");
  for (int h = 0; h < kHours; ++h) {
    std::fprintf(out, "%04d-%02d-%02d %02d:00\t%d.%d\t0.%03d\t\r\n", 2001 + h / 8760,
                 1 + h / 720 % 12, 1 + h / 24 % 30, h % 24, h % 37 - 10, h % 10, h % 1000);
  }
  std::fclose(out);
  SetModelFloatingPoint();
  ModelState model;
  ReadClimate(model.Temperature, model.RelHumidity, model.HourCount);
  for (auto _ : state) {
    HourStamps stamps("Inputm.txt", model.Temperature, model.RelHumidity,
                      DecimalSeparator::FullStop());
    std::size_t total = 0;
    for (int h = 1; h <= kHours; ++h) total += stamps.At(h).value_or("").size();
    if (total == 0) state.SkipWithError("no stamps");
    benchmark::DoNotOptimize(total);
  }
  std::remove("Inputm.txt");
  ::rmdir(folder);
}
BENCHMARK(BM_HourStampsInOrder)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace varno
