// Times each phase of a run without a display on the Inputm.txt of the
// working directory: the computation (RunComputation, engine/computation.h)
// up to the reading, the reading with the stages beside it, the rest of the
// model's stages, and writing Outputm.txt. For finding where a long run
// spends its time; the program itself is timed by bench/e2e.sh.
#include <chrono>
#include <cstdio>
#include <exception>

#include "base/fpu.h"
#include "engine/computation.h"
#include "engine/failure_report.h"
#include "io/file_format.h"
#include "io/result_writer.h"
#include "model/model_state.h"

int main() {
  using namespace varno;
  using Clock = std::chrono::steady_clock;
  SetModelFloatingPoint();
  try {
    ModelState state;
    const auto start = Clock::now();
    auto last = start;
    const auto report = [&last](const char* name) {
      const auto now = Clock::now();
      std::printf("%-28s %8.3f s\n", name, std::chrono::duration<double>(now - last).count());
      last = now;
    };
    // The phase the computation is in, told at its first progress.
    int phase = -1;
    ComputationOptions options;
    options.progress = [&](ComputationPhase now, std::int64_t, std::int64_t) {
      const int at = static_cast<int>(now);
      if (at == phase) return;
      if (phase < 0) report("the reservation");
      if (now == ComputationPhase::kComputing) report("the reading (stages beside)");
      phase = at;
    };
    RunComputation(state, ClimateFile{kClimateFileName}, options);
    report("the stages after the reading");
    WriteResults(state.MouldIndex, state.HourCount);
    report("WriteResults");
    std::printf("%-28s %8.3f s  (%d hours)\n", "total",
                std::chrono::duration<double>(last - start).count(), state.HourCount);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", FailureMessage(e).c_str());
    return 1;
  }
  return 0;
}
