// The start-up computation: the seven stages, each once, in this order.
#ifndef VARNO_MODEL_PIPELINE_H_
#define VARNO_MODEL_PIPELINE_H_

namespace varno {

using Stage = void (*)();

inline constexpr int kStageCount = 7;

// InitTables, ReadClimate, ComputeCritHumidity, ComputeHumidityRatio,
// CountDryHours, AccumulateWetHours, ComputeMouldIndex.
extern const Stage kPipelineStages[kStageCount];

// Runs the stages in order; the first failure leaves it at once, with
// *failed_stage (when given) naming the stage it came from.
void RunPipeline(Stage* failed_stage = nullptr);

}  // namespace varno

#endif  // VARNO_MODEL_PIPELINE_H_
