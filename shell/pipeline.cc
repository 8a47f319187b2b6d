#include "shell/pipeline.h"

#include <cstdint>

#include "io/climate_reader.h"
#include "model/crit_humidity.h"
#include "model/iso_tables.h"
#include "model/model_state.h"
#include "model/table_prefault.h"
#include "model/wet_hours.h"
#include "shell/progress_line.h"

namespace varno {

namespace {

// Each stage with the parts of the state it reads and fills. The failure
// report names the operation by its code address, so each stage has a
// function of its own.

void ReserveHourTablesStage(ModelState& s, const StageContext&) { s.ReserveHourTables(); }

void InitTablesStage(ModelState& s, const StageContext&) {
  InitTables(s.IsoTemp, s.IsoHumidity, s.ClassHours);
}

void ReadClimateStage(ModelState& s, const StageContext& context) {
  ReadClimate(s.Temperature, s.RelHumidity, s.HourCount, context.progress);
}

void ComputeCritHumidityStage(ModelState& s, const StageContext&) {
  ComputeCritHumidity(s.Temperature, s.IsoTemp, s.IsoHumidity, s.HourCount, s.CritHumidity);
}

void ComputeHumidityRatioStage(ModelState& s, const StageContext&) {
  ComputeHumidityRatio(s.RelHumidity, s.CritHumidity, s.HourCount, s.HumidityRatio);
}

void CountDryHoursStage(ModelState& s, const StageContext&) {
  CountDryHours(s.HumidityRatio, s.HourCount, s.DryHours);
}

void AccumulateWetHoursStage(ModelState& s, const StageContext&) {
  AccumulateWetHours(s.HumidityRatio, s.DryHours, s.HourCount, s.WetHours, s.DeclineFactor,
                     s.DeclineApplied);
}

void ComputeMouldIndexStage(ModelState& s, const StageContext&) {
  ComputeMouldIndex(s.WetHours, s.ClassHours, s.HourCount, s.MouldIndex);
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

int ComputingStages() {
  int count = 0;
  for (const StageEntry& stage : kStages) count += stage.phase == ProgressPhase::kComputing;
  return count;
}

// Tells the program's progress line which stage is about to run: its phase,
// and for the computing stages how many of them are done. The reading
// stage's own reports fill in how far the reading has got.
void ReportStage(const StageEntry& stage, int computing_done, int computing_stages) {
  ProgressLine& line = ProgramProgressLine();
  switch (stage.phase) {
    case ProgressPhase::kNone:
      return;
    case ProgressPhase::kComputing:
      line.Report(stage.phase, computing_done, computing_stages);
      return;
    default:
      line.Report(stage.phase, 0, 0);
      return;
  }
}

}  // namespace

void RunPipeline(ModelState& state, const StageEntry** failed_stage) {
  // While the climate is read, a second thread faults in the table rows it
  // reaches; it touches nothing before the reader reports rows, which comes
  // after the reservation, and it is stopped whichever way the stages end.
  TablePrefaulter prefaulter(state);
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
  const int computing_stages = ComputingStages();
  int computing_done = 0;
  for (const StageEntry& stage : kStages) {
    if (failed_stage != nullptr) *failed_stage = &stage;
    ReportStage(stage, computing_done, computing_stages);
    stage.op(state, context);
    computing_done += stage.phase == ProgressPhase::kComputing;
  }
  ProgramProgressLine().Report(ProgressPhase::kComputing, computing_done, computing_stages);
  if (failed_stage != nullptr) *failed_stage = nullptr;
}

}  // namespace varno
