// Writing the mould index of every hour and class to "Outputm.txt".
#ifndef VARNO_IO_RESULT_WRITER_H_
#define VARNO_IO_RESULT_WRITER_H_

namespace varno {

inline constexpr const char* kResultFileName = "Outputm.txt";

// Creates or replaces "Outputm.txt" in the working directory with one line
// per hour 1..HourCount: the hour right-aligned in 3 columns, then each of
// the six classes' MouldIndex as a 23-character real field followed by three
// blanks, CR LF. Raises EInOutError when the file cannot be created or
// written; what reached the file before a failed write stays in it.
void WriteResults();

}  // namespace varno

#endif  // VARNO_IO_RESULT_WRITER_H_
