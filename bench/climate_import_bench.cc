// Speed of the import beside the climate reader's: a logger's 1-minute file
// of ten years (5,259,600 readings, comma-separated, ISO stamps, °C and %),
// imported to the hourly record, against the reader on an Inputm.txt of the
// same number of bytes, both from memory. The goal: the import takes at most
// twice the reader's time.
#include <cstdint>
#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>

#include "base/fpu.h"
#include "io/climate_reader.h"
#include "io/import/civil_time.h"
#include "io/import/climate_import.h"
#include "model/model_state.h"

namespace varno {
namespace {

constexpr std::int64_t kMinutes = 5259600;  // ten years of 365.25 days

const std::string& LoggerFile() {
  static const std::string text = [] {
    std::string out = "Time,Temperature (°C),RH (%)\n";
    out.reserve(static_cast<std::size_t>(kMinutes) * 34);
    const std::int64_t start = DaysFromCivil(2015, 1, 1);
    std::uint32_t state = 12345;
    char line[64];
    for (std::int64_t m = 0; m < kMinutes; ++m) {
      const CivilDate date = CivilFromDays(start + m / 1440);
      state = state * 1664525u + 1013904223u;
      const int t = static_cast<int>(state >> 16) % 3000 - 500;
      const int rh = static_cast<int>(state >> 8) % 1000;
      const int n = std::snprintf(line, sizeof line, "%04d-%02d-%02dT%02d:%02d:00,%d.%02d,%d.%d\n",
                                  date.year, date.month, date.day, static_cast<int>(m / 60 % 24),
                                  static_cast<int>(m % 60), t / 100, (t < 0 ? -t : t) % 100,
                                  rh / 10, rh % 10);
      out.append(line, static_cast<std::size_t>(n));
    }
    return out;
  }();
  return text;
}

// An Inputm.txt of as many bytes as the logger's file.
const std::string& InputmFile() {
  static const std::string text = [] {
    const std::size_t size = LoggerFile().size();
    std::string out;
    out.reserve(size + 64);
    std::uint32_t state = 12345;
    char line[64];
    while (out.size() < size) {
      state = state * 1664525u + 1013904223u;
      const int t = static_cast<int>(state >> 16) % 3000 - 500;
      const int rh = static_cast<int>(state >> 8) % 1000;
      const int n = std::snprintf(line, sizeof line, "2015-01-01 00:00\t%d.%02d\t0.%03d\t\r\n",
                                  t / 100, (t < 0 ? -t : t) % 100, rh);
      out.append(line, static_cast<std::size_t>(n));
    }
    out.resize(out.rfind('\n', size) + 1);
    return out;
  }();
  return text;
}

void BM_ImportLoggerTenYears(benchmark::State& state) {
  const std::string& text = LoggerFile();
  for (auto _ : state) {
    const ImportResult result =
        ImportClimate("logger.csv", std::span<const char>(text.data(), text.size()));
    benchmark::DoNotOptimize(result.stamps.size());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
  state.SetItemsProcessed(state.iterations() * kMinutes);
}
BENCHMARK(BM_ImportLoggerTenYears)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline: the reader on as many bytes, fed in 1 MiB blocks.
void BM_ReaderSameBytes(benchmark::State& state) {
  SetModelFloatingPoint();
  const std::string& text = InputmFile();
  constexpr std::size_t kBlock = 1 << 20;
  std::int64_t records = 0;
  for (auto _ : state) {
    ModelState model;
    ClimateParser parser(model.Temperature, model.RelHumidity, model.HourCount,
                         DecimalSeparator::FullStop());
    for (std::size_t at = 0; at < text.size(); at += kBlock) {
      parser.Feed(text.data() + at, std::min(kBlock, text.size() - at));
    }
    parser.Finish();
    records = model.HourCount;
    benchmark::DoNotOptimize(model.HourCount);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
  state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(BM_ReaderSameBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace varno
