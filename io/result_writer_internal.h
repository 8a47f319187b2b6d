// How WriteResults (io/result_writer.h) divides its work, for the tests and
// benchmarks that reach every way the blocks can meet. The program always
// uses the defaults. Not for other callers.
#ifndef VARNO_IO_RESULT_WRITER_INTERNAL_H_
#define VARNO_IO_RESULT_WRITER_INTERNAL_H_

#include "io/result_writer.h"

namespace varno {

struct ResultWriterPlan {
  // Lines per block; 0 for as many as surely fit in 1 MiB.
  int rows_per_block = 0;
  // Whether a second thread formats blocks (only when there are two or more).
  bool second_thread = true;
  // Called with a block's number (from 0) by the thread about to format it;
  // whatever it raises is raised by WriteResults, as a failure to format.
  void (*before_block)(int block) = nullptr;
};

// WriteResults(MouldIndex, HourCount, progress) is this with
// ResultWriterPlan{}.
void WriteResults(const HourTable& MouldIndex, int HourCount, const ResultWriterPlan& plan,
                  const WriteProgress& progress = {});
// WriteResultBlocks likewise; the plan's second thread is never used there.
void WriteResultBlocks(const HourTable& MouldIndex, int HourCount, const ResultWriterPlan& plan,
                       const ResultBlockSink& put, const WriteProgress& progress = {});

}  // namespace varno

#endif  // VARNO_IO_RESULT_WRITER_INTERNAL_H_
