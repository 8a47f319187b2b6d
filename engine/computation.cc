#include "engine/computation.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <new>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <type_traits>
#include <variant>

#include "base/fpu.h"
#include "io/climate_buffer.h"
#include "io/climate_reader.h"
#include "io/record_publication.h"
#include "model/iso_tables.h"
#include "model/model_stages.h"
#include "model/stage_blocks.h"
#include "model/table_prefault.h"
#if !defined(__EMSCRIPTEN__)
#include "io/climate_values.h"
#endif

namespace varno {

namespace {

// What the reading stage is handed besides the state.
struct Reading {
  const ClimateSource& source;
  const DecimalSeparator& separator;
  const ReadProgress& progress;
  ComputationResult& result;
  RecordPublication& publication;
};

// The stages before the model's, each a function of its own: the program's
// report names a stage by the address of its code.
void ReserveHourTables(ModelState& s, const Reading&) {
#if defined(__EMSCRIPTEN__)
  // MouldIndex follows once the record's length is known (SizeTablesToRecord).
  s.ReserveBlockTables();
#else
  s.ReserveHourTables();
#endif
}

void InitTablesOf(ModelState& s, const Reading&) {
  InitTables(s.IsoTemp, s.IsoHumidity, s.ClassHours);
}

void ReadClimateOf(ModelState& s, const Reading& r) {
  std::visit(
      [&s, &r](const auto& source) {
        using Source = std::decay_t<decltype(source)>;
        if constexpr (std::is_same_v<Source, ClimateFile>) {
          ReadClimateFile(source.path.c_str(), r.separator, s.Temperature, s.RelHumidity,
                          s.HourCount, r.progress, &r.result.notes, &r.publication,
                          &r.result.file_identity);
        } else if constexpr (std::is_same_v<Source, ClimateStream>) {
          ReadClimateBlocks(source.size, source.next, r.separator, s.Temperature, s.RelHumidity,
                            s.HourCount, r.progress, &r.result.notes, &r.publication);
        } else if constexpr (std::is_same_v<Source, ClimateBytes>) {
          ReadClimateBuffer(source.bytes.data(), source.bytes.size(), r.separator, s.Temperature,
                            s.RelHumidity, s.HourCount, r.progress, &r.result.notes, &r.publication);
        } else {
#if defined(__EMSCRIPTEN__)
          throw std::logic_error("climate arrays are not read in the browser");
#else
          ReadClimateValues(source.temperature, source.humidity, s.Temperature, s.RelHumidity,
                            s.HourCount, r.progress, &r.result.notes, &r.publication);
#endif
        }
      },
      r.source);
}

using LeadingOperation = void (*)(ModelState& s, const Reading& reading);
struct LeadingStage {
  const char* name;
  LeadingOperation op;
  ComputationPhase phase;
};
constexpr int kLeadingStageCount = 3;
constexpr LeadingStage kLeadingStages[kLeadingStageCount] = {
    {"ReserveHourTables", ReserveHourTables, ComputationPhase::kReserving},
    {"InitTables", InitTablesOf, ComputationPhase::kReading},
    {"ReadClimate", ReadClimateOf, ComputationPhase::kReading},
};

template <class Function>
const void* CodeAddress(Function* function) {
  return reinterpret_cast<const void*>(function);
}

// The most blocks the thread below runs before it looks whether it must stop.
constexpr int kBlocksBetweenChecks = 64;

// The computing stages on a thread of their own while the climate is read,
// on the whole blocks of the records the reader has published through
// Publication() (io/record_publication.h), so that the second core works on
// them beside the reading; the rest runs after the reading on the calling
// thread. The result and the report are the same: the held fault of a block
// run (model/stage_blocks.h) does not depend on where its blocks are cut,
// and a failed reading is reported before any stage's fault. Without a
// thread to be had, everything waits for the end of the reading. The thread
// touches nothing before records are published, which comes after the
// reservation: it may start before it.
class BlocksBesideReading {
 public:
  explicit BlocksBesideReading(BlockRun& blocks)
      : blocks_(blocks), published_([this] { Stop(); }) {
#if !defined(__EMSCRIPTEN__)  // the page has no second thread
    try {
      thread_ = std::thread([this] { Loop(); });
    } catch (const std::system_error&) {
    } catch (const std::bad_alloc&) {
    }
#endif
  }
  ~BlocksBesideReading() { Stop(); }
  BlocksBesideReading(const BlocksBesideReading&) = delete;
  BlocksBesideReading& operator=(const BlocksBesideReading&) = delete;

  // What the reader publishes its records through; before the series move
  // it stops the thread.
  RecordPublication& Publication() { return published_; }

  // From the reader's thread: more records are published.
  void Wake() {
    if (!thread_.joinable()) return;
    { std::lock_guard<std::mutex> lock(mutex_); }
    wake_.notify_one();
  }

  // Stops the thread after the block it is on and waits for it (before the
  // series move, and at the end of the reading).
  void Stop() {
    if (!thread_.joinable()) return;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }

  // After Stop: what the thread met besides the stages' faults (nothing, in
  // a sound program), raised, and the computing stage it was at.
  bool Broken() const { return broken_ != nullptr; }
  int BrokenStage() const { return broken_stage_; }
  [[noreturn]] void RaiseBroken() const { std::rethrow_exception(broken_); }

 private:
  void Loop() {
    SetModelFloatingPoint();
    try {
      for (;;) {
        int reached;
        {
          std::unique_lock<std::mutex> lock(mutex_);
          wake_.wait(lock, [this] {
            return stop_ || blocks_.Settled() ||
                   published_.Complete() >= blocks_.NextHour() + kBlockHours - 1;
          });
          if (stop_ || blocks_.Settled()) return;
        }
        reached = published_.Complete();
        const int most = blocks_.NextHour() + kBlocksBetweenChecks * kBlockHours - 1;
        blocks_.Advance(std::min(reached, most), false, [](HourSpan) {});
        std::lock_guard<std::mutex> lock(mutex_);
        if (stop_) return;
      }
    } catch (...) {
      broken_ = std::current_exception();
      broken_stage_ = blocks_.Stage();
    }
  }

  BlockRun& blocks_;
  RecordPublication published_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::exception_ptr broken_;
  int broken_stage_ = 0;
  std::thread thread_;
};

void Tell(const ComputationOptions& options, ComputationPhase phase, std::int64_t done,
          std::int64_t total) {
  if (options.cancel != nullptr && options.cancel->load(std::memory_order_relaxed)) {
    throw ComputationCancelled();
  }
  if (options.progress) options.progress(phase, done, total);
}

}  // namespace

std::string SourceName(const ClimateSource& source) {
  if (const auto* file = std::get_if<ClimateFile>(&source)) return file->path;
  if (const auto* bytes = std::get_if<ClimateBytes>(&source)) return bytes->name;
  if (const auto* stream = std::get_if<ClimateStream>(&source)) return stream->name;
  return "climate arrays";
}

std::span<const ComputationStage> ComputationStages() {
  static const auto stages = [] {
    std::array<ComputationStage, kLeadingStageCount + kModelStageCount> all{};
    for (int k = 0; k < kLeadingStageCount; ++k) {
      const LeadingStage& stage = kLeadingStages[k];
      all[static_cast<std::size_t>(k)] = {stage.name, stage.phase, CodeAddress(stage.op)};
    }
    for (int k = 0; k < kModelStageCount; ++k) {
      const ModelStage& stage = kModelStages[k];
      all[static_cast<std::size_t>(kLeadingStageCount + k)] = {
          stage.name, ComputationPhase::kComputing, CodeAddress(stage.run)};
    }
    return all;
  }();
  return stages;
}

ComputationResult RunComputation(ModelState& state, const ClimateSource& source,
                                 const ComputationOptions& options,
                                 const ComputationStage** failed_stage) {
  const std::span<const ComputationStage> stages = ComputationStages();
  const ComputationStage* stage = nullptr;
  const auto at = [&stage, failed_stage, stages](int k) {
    stage = &stages[static_cast<std::size_t>(k)];
    if (failed_stage != nullptr) *failed_stage = stage;
  };
  // The conversions of the record's text (reports, notes) by the run's own
  // character set, whatever the process's locale does meanwhile.
  const ScopedCharacterSet character_set(
      options.character_set != nullptr ? *options.character_set : EnvironmentCharacterSet());
  ComputationResult result;

#if !defined(__EMSCRIPTEN__)
  // While the climate is read, a second thread faults in the MouldIndex rows
  // it reaches; it touches nothing before the reader reports rows, which
  // comes after the reservation, and it is stopped whichever way the stages
  // end.
  TablePrefaulter prefaulter(state);
#endif
  BlockRun blocks(state);
  BlocksBesideReading beside(blocks);
  const ReadProgress progress = [&](const ReadPosition& position) {
#if !defined(__EMSCRIPTEN__)
    prefaulter.Reach(position.records);
#endif
    beside.Wake();
    if (position.size_at_open > 0) {
      Tell(options, ComputationPhase::kReading, static_cast<std::int64_t>(position.bytes_read),
           static_cast<std::int64_t>(position.size_at_open));
    } else {
      Tell(options, ComputationPhase::kReading, position.records, 0);
    }
  };
  const Reading reading{source, options.decimal_separator, progress, result,
                        beside.Publication()};

  for (int k = 0; k < kLeadingStageCount; ++k) {
    at(k);
    const LeadingStage& leading = kLeadingStages[k];
    if (leading.phase != ComputationPhase::kReserving) Tell(options, leading.phase, 0, 0);
    leading.op(state, reading);
  }
  beside.Stop();
  if (beside.Broken()) {
    at(kLeadingStageCount + beside.BrokenStage());
    beside.RaiseBroken();
  }
#if defined(__EMSCRIPTEN__)
  // The second step of the reservation, sized to the record.
  at(0);
  state.ReserveHourTableRows(std::max(state.HourCount, 1));
#endif

  const std::int64_t hours = state.HourCount;
  at(kLeadingStageCount + blocks.Stage());
  Tell(options, ComputationPhase::kComputing, blocks.NextHour() - 1, hours > 0 ? hours : 1);
  try {
    blocks.Advance(RowsToProcess(state.HourCount), true, [&options, hours](HourSpan block) {
      Tell(options, ComputationPhase::kComputing, block.first - 1, hours);
    });
  } catch (...) {
    at(kLeadingStageCount + blocks.Stage());
    throw;
  }
  if (blocks.Failed() >= 0) {
    at(kLeadingStageCount + blocks.Failed());
    blocks.RaiseIfFailed();
  }
  // Done: a cancel now comes too late to stop anything.
  if (options.progress) options.progress(ComputationPhase::kComputing, 1, 1);
  if (failed_stage != nullptr) *failed_stage = nullptr;
  return result;
}

}  // namespace varno
