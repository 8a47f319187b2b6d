// The five computing stages run block by block over a record: each block of
// kBlockHours hours goes through all five while its tables are in the cache,
// each stage carrying its running state to the next block. Every value is
// the one the stage-by-stage order over the whole record gives, and so is
// the failure reported when several hours would fail.
#ifndef VARNO_MODEL_STAGE_BLOCKS_H_
#define VARNO_MODEL_STAGE_BLOCKS_H_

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

// The five stages over a record block after block, as far as its hours are
// known: Advance may be called again as the record grows (on one thread at
// a time). For each block it shows the block (ModelState::ShowBlock), calls
// before_block(block), then run(k) for k = 0..4, which must run model stage
// k on the block (RunModelStage, or a function of the caller's that does the
// same).
//
// The stage-by-stage order reports the first stage that fails anywhere in
// the record, with that stage's own first fault. So a fault met in a block
// at stage k is held while the stages before k (and k itself if it keeps
// looking) run on over the rest of the record; an earlier stage's fault
// there takes its place. Only a failing record pays for this.
class BlockRun {
 public:
  // REQUIRES: the state's tables reserved and its constant tables filled;
  // `s` outlives the run.
  explicit BlockRun(ModelState& s) : s_(s) {}

  // Runs the blocks of hours next_hour()..hours: whole blocks only, unless
  // `last` (the record ends at `hours`), and none once the first stage has
  // failed. REQUIRES: the series filled up to `hours`; hours <= MaxHours.
  template <class Run, class BeforeBlock>
  void Advance(int hours, bool last, Run run, BeforeBlock before_block) {
    while (stages_ > 0 && next_ <= hours) {
      int end = next_ + kBlockHours - 1;
      if (end > hours) {
        if (!last) return;
        end = hours;
      }
      const HourSpan block{next_, end};
      s_.ShowBlock(block);
      before_block(block);
      for (int k = 0; k < stages_; ++k) {
        try {
          run(k);
        } catch (...) {
          fault_ = std::current_exception();
          failed_ = k;
          stages_ = KeepsLookingAfterAFault(k) ? k + 1 : k;
          break;
        }
      }
      next_ = end + 1;
    }
  }

  // The first hour no block has run on yet.
  int NextHour() const { return next_; }
  // The first stage has failed: nothing later in the record can change the
  // outcome, and Advance runs nothing more.
  bool Settled() const { return stages_ == 0; }
  // The stage whose fault is held (-1: none).
  int Failed() const { return failed_; }
  // Raises the held fault, if any.
  void RaiseIfFailed() const {
    if (fault_) std::rethrow_exception(fault_);
  }

 private:
  ModelState& s_;
  int next_ = 1;
  int stages_ = kModelStageCount;  // the stages that still run: 0..stages_-1
  int failed_ = -1;
  std::exception_ptr fault_;
};

// A BlockRun over the whole record, hours 1..HourCount, in one go: the
// held fault is raised at the end, *failed set to its stage (-1 after
// success).
template <class Run, class BeforeBlock>
void RunStagesInBlocks(ModelState& s, Run run, BeforeBlock before_block, int* failed) {
  BlockRun blocks(s);
  blocks.Advance(RowsToProcess(s.HourCount), true, run, before_block);
  *failed = blocks.Failed();
  blocks.RaiseIfFailed();
}

// RunStagesInBlocks with RunModelStage.
void ComputeModelInBlocks(ModelState& s, int* failed);

}  // namespace varno

#endif  // VARNO_MODEL_STAGE_BLOCKS_H_
