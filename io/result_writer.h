// Writing the mould index of every hour and class to "Outputm.txt".
#ifndef VARNO_IO_RESULT_WRITER_H_
#define VARNO_IO_RESULT_WRITER_H_

namespace varno {

inline constexpr const char* kResultFileName = "Outputm.txt";

// Creates or replaces "Outputm.txt" in the working directory with one line
// per hour 1..HourCount: the hour right-aligned in 3 columns, then each of
// the six classes' MouldIndex as a 23-character real field followed by three
// blanks, CR LF. Raises EInOutError when the file cannot be created or
// written; what reached the file before a failed write stays in it, and the
// file stays open and barred to other writers until the process ends.
//
// The lines are formatted in blocks of whole lines and the blocks written in
// order by the calling thread; a second thread formats blocks alongside it
// while it writes. The buffers and the thread are in place before the file
// is opened, and no thread outlives the call, whether it returns or raises.
void WriteResults();

// How WriteResults divides its work. The program always uses the defaults;
// tests and benchmarks vary them to reach every way the blocks can meet.
struct ResultWriterPlan {
  // Lines per block; 0 for as many as surely fit in 1 MiB.
  int rows_per_block = 0;
  // Whether a second thread formats blocks (only when there are two or more).
  bool second_thread = true;
  // Called with a block's number (from 0) by the thread about to format it;
  // whatever it raises is raised by WriteResults, as a failure to format.
  void (*before_block)(int block) = nullptr;
};
void WriteResults(const ResultWriterPlan& plan);

}  // namespace varno

#endif  // VARNO_IO_RESULT_WRITER_H_
