/*
 * Runs the five stages over the whole record in blocks, with no step before each block.
 */
#include "model/stage_blocks.h"

namespace varno {

void ComputeModelInBlocks(ModelState& s, int* failed) {
  RunStagesInBlocks(s, [](HourSpan) {}, failed);
}

}  // namespace varno
