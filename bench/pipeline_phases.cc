// Times each phase of a run without a display on the Inputm.txt of the
// working directory: each stage of the pipeline's table (kStages in
// shell/pipeline.h; the reading with the table prefaulter beside it; each
// computing stage summed over the blocks it runs on), and writing
// Outputm.txt. For finding where a long run spends its time; the
// program itself is timed by bench/e2e.sh.
#include <chrono>
#include <cstdio>
#include <optional>
#include <vector>

#include "base/errors.h"
#include "base/fpu.h"
#include "io/climate_reader.h"
#include "io/result_writer.h"
#include "model/model_state.h"
#include "model/stage_blocks.h"
#include "model/table_prefault.h"
#include "shell/pipeline.h"

int main() {
  using namespace varno;
  using Clock = std::chrono::steady_clock;
  SetModelFloatingPoint();
  try {
    ModelState state;
    // As RunPipeline runs it: the prefaulter waits until the reader reports
    // rows, which comes after the reservation.
    std::optional<TablePrefaulter> prefaulter(std::in_place, state);
    const StageContext context{
        [&prefaulter](const ReadPosition& at) { prefaulter->Reach(at.records); }};
    const auto start = Clock::now();
    auto last = start;
    const auto report = [&last](const char* name) {
      const auto now = Clock::now();
      std::printf("%-20s %8.3f s\n", name, std::chrono::duration<double>(now - last).count());
      last = now;
    };
    std::vector<const StageEntry*> computing;
    for (const StageEntry& stage : kStages) {
      if (stage.phase == ProgressPhase::kComputing) {
        computing.push_back(&stage);
        continue;
      }
      stage.op(state, context);
      report(stage.name);
    }
    std::vector<double> seconds(computing.size());
    int failed = -1;
    RunStagesInBlocks(
        state,
        [&](int k) {
          const auto begin = Clock::now();
          computing[static_cast<std::size_t>(k)]->op(state, context);
          seconds[static_cast<std::size_t>(k)] +=
              std::chrono::duration<double>(Clock::now() - begin).count();
        },
        [](HourSpan) {}, &failed);
    for (std::size_t k = 0; k < computing.size(); ++k) {
      std::printf("%-20s %8.3f s\n", computing[k]->name, seconds[k]);
    }
    report("(blocks, in all)");
    prefaulter.reset();
    WriteResults(state.MouldIndex, state.HourCount);
    report("WriteResults");
    std::printf("%-20s %8.3f s  (%d hours)\n", "total",
                std::chrono::duration<double>(last - start).count(), state.HourCount);
  } catch (const Error& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
