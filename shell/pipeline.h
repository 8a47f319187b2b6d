// The start-up computation: the seven stages, each once, in this order.
#ifndef VARNO_SHELL_PIPELINE_H_
#define VARNO_SHELL_PIPELINE_H_

#include "io/climate_reader.h"

namespace varno {

// What a stage is given besides the model's storage: where the reading
// stage reports how far the record has got.
struct StageContext {
  ReadProgress progress;
};
using Stage = void (*)(const StageContext& context);

inline constexpr int kStageCount = 7;

// InitTables, ReadClimate, ComputeCritHumidity, ComputeHumidityRatio,
// CountDryHours, AccumulateWetHours, ComputeMouldIndex.
extern const Stage kPipelineStages[kStageCount];

// Reserves the hour tables (ReserveHourTables in model/hour_tables.h): what
// RunPipeline does before the stages. Raises std::bad_alloc when the system
// refuses them.
void ReserveTables(const StageContext& context);

// Reserves the tables (ReserveTables), then runs the stages in order, with a
// table prefaulter (model/table_prefault.h) told of the reader's progress,
// and the program's progress line (shell/progress_line.h) told of the reading
// and of each stage;
// the first failure leaves it at once, with *failed_stage (when given)
// naming the stage it came from, or ReserveTables.
void RunPipeline(Stage* failed_stage = nullptr);

}  // namespace varno

#endif  // VARNO_SHELL_PIPELINE_H_
