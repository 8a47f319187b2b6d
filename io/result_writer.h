// Writing the mould index of every hour and class to "Outputm.txt", in the
// layout of io/file_format.h.
#ifndef VARNO_IO_RESULT_WRITER_H_
#define VARNO_IO_RESULT_WRITER_H_

#include <cstddef>
#include <functional>

#include "model/hour_tables.h"

namespace varno {

// Told, after each block reached the file, how many blocks have been
// written and how many there are, on the calling thread.
using WriteProgress = std::function<void(int blocks_written, int block_count)>;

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
// `progress`, when given, hears of each block written.
// REQUIRES: MouldIndex reserved; rows 1..HourCount stay as they are until the
// call returns.
void WriteResults(const HourTable& MouldIndex, int HourCount, const WriteProgress& progress = {});

// Receives the bytes of one block of whole lines; they stay valid until it
// returns.
using ResultBlockSink = std::function<void(const char* data, std::size_t size)>;

// The same bytes as WriteResults writes to "Outputm.txt", handed to `put`
// block by block in order instead of written to a file (for the page in the
// browser). All on the calling thread; whatever `put` raises ends it.
// REQUIRES: as WriteResults.
void WriteResultBlocks(const HourTable& MouldIndex, int HourCount, const ResultBlockSink& put,
                       const WriteProgress& progress = {});

}  // namespace varno

#endif  // VARNO_IO_RESULT_WRITER_H_
