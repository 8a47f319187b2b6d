// The model's five computing stages, in the model's order: one table of
// their names, the state's members each is handed, and how each meets a
// fault. Every run of the model (block by block, beside the reading, in the
// benchmarks) goes through this table.
#ifndef VARNO_MODEL_MODEL_STAGES_H_
#define VARNO_MODEL_MODEL_STAGES_H_

#include "model/model_state.h"

namespace varno {

struct ModelStage {
  const char* name;  // the stage's own name, "ComputeCritHumidity"
  // Runs the stage on the block of hours the state's tables show
  // (ModelState::Block), handed the members of the state it reads and fills.
  void (*run)(ModelState& s);
  // Whether the stage goes on after a fault: a class-by-class stage
  // computes its lower classes on, and its fault may yet change to a lower
  // class's in a later block. The others report their first hour's fault.
  bool keeps_looking_after_a_fault;
};

inline constexpr int kModelStageCount = 5;

// ComputeCritHumidity, ComputeHumidityRatio, CountDryHours,
// AccumulateWetHours, ComputeMouldIndex.
extern const ModelStage kModelStages[kModelStageCount];

}  // namespace varno

#endif  // VARNO_MODEL_MODEL_STAGES_H_
