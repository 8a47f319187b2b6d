#include "shell/pipeline.h"

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <new>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "base/fpu.h"
#include "io/climate_reader.h"
#include "model/crit_humidity.h"
#include "model/iso_tables.h"
#include "model/model_state.h"
#include "model/stage_blocks.h"
#include "model/table_prefault.h"
#include "model/wet_hours.h"
#include "shell/progress_line.h"

namespace varno {

namespace {

// Each stage with the parts of the state it reads and fills; a computing
// stage on the block of hours the state's tables show. The failure report
// names the operation by its code address, so each stage has a function of
// its own.

void ReserveHourTablesStage(ModelState& s, const StageContext&) { s.ReserveHourTables(); }

void InitTablesStage(ModelState& s, const StageContext&) {
  InitTables(s.IsoTemp, s.IsoHumidity, s.ClassHours);
}

void ReadClimateStage(ModelState& s, const StageContext& context) {
  ReadClimate(s.Temperature, s.RelHumidity, s.HourCount, context.progress);
}

void ComputeCritHumidityStage(ModelState& s, const StageContext&) {
  ComputeCritHumidity(s.Temperature, s.IsoTemp, s.IsoHumidity, s.Block, s.CritHumidity);
}

void ComputeHumidityRatioStage(ModelState& s, const StageContext&) {
  ComputeHumidityRatio(s.RelHumidity, s.CritHumidity, s.Block, s.HumidityRatio);
}

void CountDryHoursStage(ModelState& s, const StageContext&) {
  CountDryHours(s.HumidityRatio, s.Block, s.DryCarried, s.DryHours);
}

void AccumulateWetHoursStage(ModelState& s, const StageContext&) {
  AccumulateWetHours(s.HumidityRatio, s.DryHours, s.Block, s.WetCarried, s.WetHours,
                     s.DeclineFactor, s.DeclineApplied);
}

void ComputeMouldIndexStage(ModelState& s, const StageContext&) {
  ComputeMouldIndex(s.WetHours, s.ClassHours, s.Block, s.MouldIndex);
}

}  // namespace

const StageEntry kStages[kStageCount] = {
    {"ReserveHourTables", ReserveHourTablesStage, ProgressPhase::kNone},
    {"InitTables", InitTablesStage, ProgressPhase::kReading},
    {"ReadClimate", ReadClimateStage, ProgressPhase::kReading},
    {"ComputeCritHumidity", ComputeCritHumidityStage, ProgressPhase::kComputing},
    {"ComputeHumidityRatio", ComputeHumidityRatioStage, ProgressPhase::kComputing},
    {"CountDryHours", CountDryHoursStage, ProgressPhase::kComputing},
    {"AccumulateWetHours", AccumulateWetHoursStage, ProgressPhase::kComputing},
    {"ComputeMouldIndex", ComputeMouldIndexStage, ProgressPhase::kComputing},
};

namespace {

// The most blocks the thread below runs before it looks whether it must stop.
constexpr int kBlocksBetweenChecks = 64;

// The computing stages on a thread of their own while the climate is read,
// on the whole blocks the reader has stored, so that the second core works
// on them beside the reading; the rest runs after the reading on the calling
// thread. The result and the report are the same: the held fault of a block
// run (model/stage_blocks.h) does not depend on where its blocks are cut,
// and a failed reading is reported before any stage's fault. Without a
// thread to be had, everything waits for the end of the reading.
class BlocksBesideReading {
 public:
  BlocksBesideReading(ModelState& state, BlockRun& blocks, const StageEntry* const* computing)
      : state_(state), blocks_(blocks), computing_(computing) {
    try {
      thread_ = std::thread([this] { Loop(); });
    } catch (const std::system_error&) {
    } catch (const std::bad_alloc&) {
    }
  }
  ~BlocksBesideReading() { Stop(); }
  BlocksBesideReading(const BlocksBesideReading&) = delete;
  BlocksBesideReading& operator=(const BlocksBesideReading&) = delete;

  // From the reader's thread: records 1..records are stored. The thread
  // reads the series where they lie, so when they may move before the next
  // report (a file whose size was not known, or one that grew), it is
  // stopped first and the rest waits for the end of the reading.
  void Reach(int records) {
    if (!thread_.joinable()) return;
    const std::size_t room = std::min(state_.Temperature.capacity(), state_.RelHumidity.capacity());
    if (static_cast<std::size_t>(records) + kRecordsPerProgressReport + 1 > room) {
      Stop();
      return;
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      reached_ = records;
    }
    wake_.notify_one();
  }

  // Stops the thread after the blocks it is on and waits for it; then
  // raises what it met besides the stages' faults (nothing, in a sound
  // program).
  void Stop() {
    if (!thread_.joinable()) return;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  void RaiseIfBroken() const {
    if (broken_) std::rethrow_exception(broken_);
  }

 private:
  void Loop() {
    SetModelFloatingPoint();
    try {
      for (;;) {
        int reached;
        {
          std::unique_lock<std::mutex> lock(mutex_);
          wake_.wait(lock, [this] {
            return stop_ || blocks_.Settled() || reached_ >= blocks_.NextHour() + kBlockHours - 1;
          });
          if (stop_ || blocks_.Settled()) return;
          reached = reached_;
        }
        const int most = blocks_.NextHour() + kBlocksBetweenChecks * kBlockHours - 1;
        blocks_.Advance(
            std::min(reached, most), false, [this](int k) { computing_[k]->op(state_, context_); },
            [](HourSpan) {});
        std::lock_guard<std::mutex> lock(mutex_);
        if (stop_) return;
      }
    } catch (...) {
      broken_ = std::current_exception();
    }
  }

  ModelState& state_;
  BlockRun& blocks_;
  const StageEntry* const* computing_;
  const StageContext context_;  // the computing stages need nothing of it
  std::mutex mutex_;
  std::condition_variable wake_;
  int reached_ = 0;
  bool stop_ = false;
  std::exception_ptr broken_;
  std::thread thread_;
};

}  // namespace

void RunPipeline(ModelState& state, const StageEntry** failed_stage) {
  // The computing stages of the table (the last kModelStageCount, in the
  // model's order); the others run one after the other.
  const StageEntry* computing[kModelStageCount];
  int computing_stages = 0;
  for (const StageEntry& stage : kStages) {
    if (stage.phase != ProgressPhase::kComputing) continue;
    if (computing_stages == kModelStageCount) throw std::logic_error("too many stages");
    computing[computing_stages++] = &stage;
  }
  if (computing_stages != kModelStageCount) throw std::logic_error("a model stage is missing");
  const auto run = [&computing, &state](const StageContext& context) {
    return [&computing, &state, &context](int k) { computing[k]->op(state, context); };
  };

  // While the climate is read, a second thread faults in the MouldIndex rows
  // it reaches; it touches nothing before the reader reports rows, which
  // comes after the reservation, and it is stopped whichever way the stages
  // end.
  TablePrefaulter prefaulter(state);
  BlockRun blocks(state);
  std::optional<BlocksBesideReading> beside;
  // The reader's position also drives the progress line: the bytes read out
  // of the file's size, or the hours read when its size is not known.
  const StageContext context{[&prefaulter, &beside](const ReadPosition& position) {
    prefaulter.Reach(position.records);
    if (beside) beside->Reach(position.records);
    if (position.size_at_open > 0) {
      ProgramProgressLine().Report(ProgressPhase::kReading,
                                   static_cast<std::int64_t>(position.bytes_read),
                                   static_cast<std::int64_t>(position.size_at_open));
    } else {
      ProgramProgressLine().Report(ProgressPhase::kReading, position.records, 0);
    }
  }};
  for (const StageEntry& stage : kStages) {
    if (stage.phase == ProgressPhase::kComputing) continue;
    if (failed_stage != nullptr) *failed_stage = &stage;
    if (stage.phase != ProgressPhase::kNone) ProgramProgressLine().Report(stage.phase, 0, 0);
    // The tables are there from the reservation on: the blocks may start.
    if (!beside && state.HourTablesReserved()) {
      beside.emplace(state, blocks, computing);
    }
    stage.op(state, context);
  }
  if (beside) {
    beside->Stop();
    beside->RaiseIfBroken();
  }

  ProgressLine& line = ProgramProgressLine();
  const std::int64_t hours = state.HourCount;
  line.Report(ProgressPhase::kComputing, blocks.NextHour() - 1, hours > 0 ? hours : 1);
  blocks.Advance(RowsToProcess(state.HourCount), true, run(context),
                 [&line, hours](HourSpan block) {
                   line.Report(ProgressPhase::kComputing, block.first - 1, hours);
                 });
  if (blocks.Failed() >= 0) {
    if (failed_stage != nullptr) *failed_stage = computing[blocks.Failed()];
    blocks.RaiseIfFailed();
  }
  line.Report(ProgressPhase::kComputing, 1, 1);
  if (failed_stage != nullptr) *failed_stage = nullptr;
}

}  // namespace varno
