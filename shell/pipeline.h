// The start-up computation: the stages in one table, run in its order on the
// program's model state, the computing ones together block by block.
#ifndef VARNO_SHELL_PIPELINE_H_
#define VARNO_SHELL_PIPELINE_H_

#include "io/climate_reader.h"
#include "model/model_state.h"
#include "shell/progress_line.h"

namespace varno {

// What a stage is given besides the model state: where the reading stage
// reports how far the record has got.
struct StageContext {
  ReadProgress progress;
};
// A stage as the pipeline runs it: the model stage of the same name, handed
// the members of the state it reads and fills.
using Operation = void (*)(ModelState& state, const StageContext& context);

struct StageEntry {
  const char* name;  // the stage's own name, "ReadClimate"
  Operation op;
  // What the progress line says while it runs; kNone for the reservation,
  // which comes before anything is read (and whose failure belongs to no
  // file).
  ProgressPhase phase;
};

inline constexpr int kStageCount = 8;

// ReserveHourTables (phase kNone); InitTables and ReadClimate (kReading);
// ComputeCritHumidity, ComputeHumidityRatio, CountDryHours,
// AccumulateWetHours and ComputeMouldIndex (kComputing), each of these last
// five on the block of hours the state's tables show (ModelState::Block).
extern const StageEntry kStages[kStageCount];

// Runs the stages of kStages in order on `state`, the computing ones over
// the record block by block (RunStagesInBlocks, model/stage_blocks.h), with
// a table prefaulter (model/table_prefault.h) told of the reader's progress,
// and the program's progress line (shell/progress_line.h) told of the
// reading and of the hours computed. A failure leaves it with the failure,
// and *failed_stage (when given) pointing at the entry, that running each
// stage over the whole record in turn gives (nullptr after success).
// REQUIRES: `state` new (nothing reserved, nothing read).
void RunPipeline(ModelState& state, const StageEntry** failed_stage = nullptr);

}  // namespace varno

#endif  // VARNO_SHELL_PIPELINE_H_
