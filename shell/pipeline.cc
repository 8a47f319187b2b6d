#include "shell/pipeline.h"

#include "io/climate_reader.h"
#include "model/crit_humidity.h"
#include "model/hour_tables.h"
#include "model/iso_tables.h"
#include "model/table_prefault.h"
#include "model/wet_hours.h"
#include "shell/progress_line.h"

namespace varno {

namespace {

// A model stage, which needs nothing but the storage.
template <void (*kStage)()>
void ModelStage(const StageContext&) {
  kStage();
}

void ReadClimateStage(const StageContext& context) { ReadClimate(context.progress); }

}  // namespace

void ReserveTables(const StageContext&) { ReserveHourTables(); }

const Stage kPipelineStages[kStageCount] = {
    ModelStage<InitTables>,           ReadClimateStage,          ModelStage<ComputeCritHumidity>,
    ModelStage<ComputeHumidityRatio>, ModelStage<CountDryHours>, ModelStage<AccumulateWetHours>,
    ModelStage<ComputeMouldIndex>};

namespace {

// The stages before the model's: making the tables and reading the climate.
constexpr int kReadingStages = 2;

// Tells the program's progress line which stage is about to run: reading
// for the first ones, then computing, by model stages done.
void ReportStage(int stage) {
  ProgressLine& line = ProgramProgressLine();
  if (stage < kReadingStages) {
    line.Report(ProgressPhase::kReading, 0, 0);
  } else {
    line.Report(ProgressPhase::kComputing, stage - kReadingStages, kStageCount - kReadingStages);
  }
}

}  // namespace

void RunPipeline(Stage* failed_stage) {
  // The tables first: a system that refuses their address space is reported
  // like any failed stage, with nothing read or written yet.
  if (failed_stage != nullptr) *failed_stage = ReserveTables;
  ReserveTables(StageContext{});
  // While the climate is read, a second thread faults in the table rows it
  // reaches; it is stopped whichever way the stages end.
  TablePrefaulter prefaulter;
  // The reader's position also drives the progress line: the bytes read out
  // of the file's size, or the hours read when its size is not known.
  const StageContext context{[&prefaulter](const ReadPosition& position) {
    prefaulter.Reach(position.records);
    if (position.size_at_open > 0) {
      ProgramProgressLine().Report(ProgressPhase::kReading,
                                   static_cast<std::int64_t>(position.bytes_read),
                                   static_cast<std::int64_t>(position.size_at_open));
    } else {
      ProgramProgressLine().Report(ProgressPhase::kReading, position.records, 0);
    }
  }};
  for (int k = 0; k < kStageCount; ++k) {
    if (failed_stage != nullptr) *failed_stage = kPipelineStages[k];
    ReportStage(k);
    kPipelineStages[k](context);
  }
  ReportStage(kStageCount);
  if (failed_stage != nullptr) *failed_stage = nullptr;
}

}  // namespace varno
