// The five computing stages (model/model_stages.h) run block by block over a
// record: each block of kBlockHours hours goes through all five while its
// tables are in the cache, each stage carrying its running state to the next
// block. Every value is the one the stage-by-stage order over the whole
// record gives, and so is the failure reported when several hours would
// fail.
#ifndef VARNO_MODEL_STAGE_BLOCKS_H_
#define VARNO_MODEL_STAGE_BLOCKS_H_

#include <exception>

#include "model/hour_tables.h"
#include "model/model_stages.h"
#include "model/model_state.h"
#include "model/row_blocks.h"

namespace varno {

// The five stages over a record block after block, as far as its hours are
// known: Advance may be called again as the record grows (on one thread at
// a time). For each block it shows the block (ModelState::ShowBlock), calls
// before_block(block), then runs the stages of kModelStages in order.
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
  template <class BeforeBlock>
  void Advance(int hours, bool last, BeforeBlock before_block) {
    while (stages_ > 0 && next_ <= hours) {
      int end = next_ + kBlockHours - 1;
      if (end > hours) {
        if (!last) return;
        end = hours;
      }
      const HourSpan block{next_, end};
      stage_ = 0;
      s_.ShowBlock(block);
      before_block(block);
      for (int k = 0; k < stages_; ++k) {
        stage_ = k;
        try {
          kModelStages[k].run(s_);
        } catch (...) {
          fault_ = std::current_exception();
          failed_ = k;
          stages_ = kModelStages[k].keeps_looking_after_a_fault ? k + 1 : k;
          break;
        }
      }
      next_ = end + 1;
      stage_ = 0;
    }
  }

  // The first hour no block has run on yet.
  int NextHour() const { return next_; }
  // The first stage has failed: nothing later in the record can change the
  // outcome, and Advance runs nothing more.
  bool Settled() const { return stages_ == 0; }
  // The stage running, or 0 (the block's first) between stages: where a
  // failure met outside the stages themselves belongs.
  int Stage() const { return stage_; }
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
  int stage_ = 0;
  std::exception_ptr fault_;
};

// A BlockRun over the whole record, hours 1..HourCount, in one go, calling
// before_block(block) before each block: the held fault is raised at the
// end, *failed set to its stage (-1 after success).
template <class BeforeBlock>
void RunStagesInBlocks(ModelState& s, BeforeBlock before_block, int* failed) {
  BlockRun blocks(s);
  blocks.Advance(RowsToProcess(s.HourCount), true, before_block);
  *failed = blocks.Failed();
  blocks.RaiseIfFailed();
}

// RunStagesInBlocks without anything before a block.
void ComputeModelInBlocks(ModelState& s, int* failed);

}  // namespace varno

#endif  // VARNO_MODEL_STAGE_BLOCKS_H_
