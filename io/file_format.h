// The fixed facts of the two files: their names, and the layout of a line of
// the result file. The reader, the writer, the tests and the benchmarks take
// them from here.
#ifndef VARNO_IO_FILE_FORMAT_H_
#define VARNO_IO_FILE_FORMAT_H_

#include <cstddef>

#include "model/hour_tables.h"

namespace varno {

// Both in the working directory.
inline constexpr const char* kClimateFileName = "Inputm.txt";
inline constexpr const char* kResultFileName = "Outputm.txt";

// A line of the result file, for hour i:
//   the hour, right-aligned in kHourWidth columns (in full when wider);
//   for each class 1..ClassCount, the mould index as a real field of
//     kRealFieldWidth characters (io/real_field.h) and kFieldGap blanks;
//   CR LF.
inline constexpr int kHourWidth = 3;
inline constexpr int kRealFieldWidth = 23;
inline constexpr int kFieldGap = 3;
inline constexpr int kFieldStride = kRealFieldWidth + kFieldGap;
inline constexpr char kLineEnd[] = "\r\n";
inline constexpr std::size_t kLineEndSize = sizeof kLineEnd - 1;

// The bytes of a line after its hour: 156 of fields, 158 with the line end.
inline constexpr std::size_t kFieldsSize = std::size_t{ClassCount} * kFieldStride;
inline constexpr std::size_t kLineTailSize = kFieldsSize + kLineEndSize;
// The longest line: a ten-digit hour, the fields and the line end.
inline constexpr std::size_t kLongestLine = 10 + kLineTailSize;

}  // namespace varno

#endif  // VARNO_IO_FILE_FORMAT_H_
