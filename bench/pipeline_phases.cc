// Times each phase of a run without a display on the Inputm.txt of the
// working directory: reading (with the table prefaulter beside it), each
// model stage, and writing Outputm.txt. For finding where a long run spends
// its time; the program itself is timed by bench/e2e.sh.
#include <chrono>
#include <cstdio>
#include <memory>

#include "base/errors.h"
#include "base/fpu.h"
#include "io/climate_reader.h"
#include "io/result_writer.h"
#include "model/crit_humidity.h"
#include "model/iso_tables.h"
#include "model/table_prefault.h"
#include "model/wet_hours.h"

namespace {
std::unique_ptr<varno::TablePrefaulter> g_prefaulter;
}  // namespace

int main() {
  using namespace varno;
  using Clock = std::chrono::steady_clock;
  SetModelFloatingPoint();
  struct Phase {
    const char* name;
    void (*run)();
  };
  // The pipeline, with the prefaulter running beside it, then the writer.
  const Phase phases[] = {
      {"read",
       [] {
         InitTables();
         ReadClimate([](const ReadPosition& at) { g_prefaulter->Reach(at.records); });
       }},
      {"crit", ComputeCritHumidity},
      {"ratio", ComputeHumidityRatio},
      {"dry", CountDryHours},
      {"wet", AccumulateWetHours},
      {"mould", ComputeMouldIndex},
      {"write",
       [] {
         g_prefaulter.reset();
         WriteResults();
       }},
  };
  try {
    g_prefaulter = std::make_unique<TablePrefaulter>();
    const auto start = Clock::now();
    auto last = start;
    for (const Phase& phase : phases) {
      phase.run();
      const auto now = Clock::now();
      std::printf("%-6s %8.3f s\n", phase.name, std::chrono::duration<double>(now - last).count());
      last = now;
    }
    std::printf("%-6s %8.3f s  (%d hours)\n", "total",
                std::chrono::duration<double>(last - start).count(), HourCount);
  } catch (const Error& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
