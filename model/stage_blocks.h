// The five computing stages run block by block over a record: each block of
// kBlockHours hours goes through all five while its tables are in the cache,
// each stage carrying its running state to the next block. Every value is
// the one the stage-by-stage order over the whole record gives, and so is
// the failure reported when several hours would fail.
#ifndef VARNO_MODEL_STAGE_BLOCKS_H_
#define VARNO_MODEL_STAGE_BLOCKS_H_

#include <algorithm>
#include <exception>

#include "model/hour_tables.h"
#include "model/model_state.h"
#include "model/row_blocks.h"

namespace varno {

// ComputeCritHumidity, ComputeHumidityRatio, CountDryHours,
// AccumulateWetHours, ComputeMouldIndex: stage k is the k-th (from 0).
inline constexpr int kModelStageCount = 5;

// Runs model stage k on the block the state's tables show (s.Block), handed
// the members of `s` it reads and fills.
void RunModelStage(ModelState& s, int k);

// Whether stage k goes on after a fault: the two class-by-class stages
// compute their lower classes on, and their fault may yet change to a lower
// class's in a later block. The others report their first hour's fault.
inline constexpr bool KeepsLookingAfterAFault(int k) { return k == 2 || k == 3; }

// Runs the five stages over hours 1..HourCount, block after block: shows the
// block (ModelState::ShowBlock), calls before_block(block), then run(k) for
// k = 0..4, which must run model stage k on the block (RunModelStage, or a
// function of the caller's that does the same).
//
// The stage-by-stage order reports the first stage that fails anywhere in
// the record, with that stage's own first fault. So a fault met in a block
// at stage k is held while the stages before k (and k itself if it keeps
// looking) run on over the rest of the record; an earlier stage's fault
// there takes its place. The held fault is raised at the end, *failed set
// to its stage (-1 after success). Only a failing record pays for this.
// REQUIRES: the tables reserved; the constant tables and the series filled.
template <class Run, class BeforeBlock>
void RunStagesInBlocks(ModelState& s, Run run, BeforeBlock before_block, int* failed) {
  *failed = -1;
  std::exception_ptr fault;
  int stages = kModelStageCount;  // the stages that still run: 0..stages-1
  const int hours = RowsToProcess(s.HourCount);
  for (int first = 1; first <= hours && stages > 0; first += kBlockHours) {
    const HourSpan block{first, std::min(hours, first + kBlockHours - 1)};
    s.ShowBlock(block);
    before_block(block);
    for (int k = 0; k < stages; ++k) {
      try {
        run(k);
      } catch (...) {
        fault = std::current_exception();
        *failed = k;
        stages = KeepsLookingAfterAFault(k) ? k + 1 : k;
        break;
      }
    }
  }
  if (fault) std::rethrow_exception(fault);
}

// RunStagesInBlocks with RunModelStage.
void ComputeModelInBlocks(ModelState& s, int* failed);

}  // namespace varno

#endif  // VARNO_MODEL_STAGE_BLOCKS_H_
