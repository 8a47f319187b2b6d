#include "shell/pipeline.h"

#include <cstdint>
#include <stdexcept>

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

void RunPipeline(ModelState& state, const StageEntry** failed_stage) {
  // While the climate is read, a second thread faults in the MouldIndex rows
  // it reaches; it touches nothing before the reader reports rows, which
  // comes after the reservation, and it is stopped whichever way the stages
  // end.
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
  // The stages before the computing ones, one after the other; the
  // computing ones (the last kModelStageCount of the table, in the model's
  // order) together, block by block.
  const StageEntry* computing[kModelStageCount];
  int computing_stages = 0;
  for (const StageEntry& stage : kStages) {
    if (stage.phase == ProgressPhase::kComputing) {
      if (computing_stages == kModelStageCount) throw std::logic_error("too many stages");
      computing[computing_stages++] = &stage;
      continue;
    }
    if (failed_stage != nullptr) *failed_stage = &stage;
    if (stage.phase != ProgressPhase::kNone) ProgramProgressLine().Report(stage.phase, 0, 0);
    stage.op(state, context);
  }
  if (computing_stages != kModelStageCount) throw std::logic_error("a model stage is missing");
  ProgressLine& line = ProgramProgressLine();
  const std::int64_t hours = state.HourCount;
  line.Report(ProgressPhase::kComputing, 0, hours > 0 ? hours : 1);
  int failed = -1;
  try {
    RunStagesInBlocks(
        state, [&](int k) { computing[k]->op(state, context); },
        [&line, hours](HourSpan block) {
          line.Report(ProgressPhase::kComputing, block.first - 1, hours);
        },
        &failed);
  } catch (...) {
    if (failed_stage != nullptr) *failed_stage = computing[failed >= 0 ? failed : 0];
    throw;
  }
  line.Report(ProgressPhase::kComputing, 1, 1);
  if (failed_stage != nullptr) *failed_stage = nullptr;
}

}  // namespace varno
