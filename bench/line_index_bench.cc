// The cost of the hours' time stamps on a record of 10M hours: building the
// sparse line index (one pass over the file) beside reading the same file
// with the climate reader and beside reading its bytes alone, and one
// stamp's lookup once the index stands.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "base/fpu.h"
#include "io/climate_reader.h"
#include "io/decimal_separator.h"
#include "io/hour_stamps.h"
#include "io/line_index.h"
#include "model/model_state.h"

namespace varno {
namespace {

constexpr int kHours = 10'000'000;

// A climate file of kHours lines in a folder of its own, made once, and
// that folder as the working directory (the reader opens "Inputm.txt").
const std::string& ClimateFile() {
  static const std::string path = [] {
    char folder[] = "/tmp/varno-line-index-XXXXXX";
    if (::mkdtemp(folder) == nullptr) std::abort();
    if (::chdir(folder) != 0) std::abort();
    std::FILE* out = std::fopen("Inputm.txt", "wb");
    for (int h = 0; h < kHours; ++h) {
      std::fprintf(out, "%04d-%02d-%02d %02d:00\t%d.%d\t0.%03d\t\r\n", 2001 + h / 8760,
                   1 + h / 720 % 12, 1 + h / 24 % 30, h % 24, h % 37 - 10, h % 10, h % 1000);
    }
    std::fclose(out);
    std::atexit([] {
      std::remove("Inputm.txt");
      char cwd[256];
      if (::getcwd(cwd, sizeof cwd) != nullptr) ::rmdir(cwd);
    });
    return std::string(folder) + "/Inputm.txt";
  }();
  return path;
}

void BM_ReadBytesBaseline(benchmark::State& state) {
  const std::string& path = ClimateFile();
  std::vector<char> buffer(1 << 16);
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    std::int64_t total = 0;
    for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;) total += n;
    ::close(fd);
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_ReadBytesBaseline)->Unit(benchmark::kMillisecond);

void BM_ReadClimateBaseline(benchmark::State& state) {
  ClimateFile();
  SetModelFloatingPoint();
  for (auto _ : state) {
    ModelState model;  // the reader needs no tables
    ReadClimate(model.Temperature, model.RelHumidity, model.HourCount);
    benchmark::DoNotOptimize(model.HourCount);
  }
}
BENCHMARK(BM_ReadClimateBaseline)->Unit(benchmark::kMillisecond);

void BM_LineIndexBuild(benchmark::State& state) {
  const std::string& path = ClimateFile();
  std::size_t starts = 0;
  for (auto _ : state) {
    const auto index = LineIndex::Build(path.c_str());
    if (index == nullptr || index->Records() != kHours) state.SkipWithError("not indexed");
    benchmark::DoNotOptimize(index.get());
    starts = (static_cast<std::size_t>(kHours) + kLineIndexStride - 1) / kLineIndexStride;
  }
  state.counters["index_bytes"] = static_cast<double>(starts * sizeof(std::uint64_t));
}
BENCHMARK(BM_LineIndexBuild)->Unit(benchmark::kMillisecond);

// One stamp, at hours spread over the record, each checked against the
// values read.
void BM_HourStampLookup(benchmark::State& state) {
  ClimateFile();
  SetModelFloatingPoint();
  ModelState model;
  ReadClimate(model.Temperature, model.RelHumidity, model.HourCount);
  HourStamps stamps("Inputm.txt", model.Temperature, model.RelHumidity,
                    DecimalSeparator::FullStop());
  if (!stamps.At(1)) state.SkipWithError("no stamp");
  std::uint32_t seed = 1;
  for (auto _ : state) {
    seed = seed * 1664525u + 1013904223u;
    const int hour = 1 + static_cast<int>(seed % kHours);
    const auto stamp = stamps.At(hour);
    if (!stamp) state.SkipWithError("no stamp");
    benchmark::DoNotOptimize(stamp);
  }
}
BENCHMARK(BM_HourStampLookup)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace varno
