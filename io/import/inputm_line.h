// Whether a file is an Inputm.txt already: its first line reads as a record
// of the climate file (a tab-separated line whose fields 2 and 3 read as
// numbers, and a tab after field 3), with the separator or with the other of
// the full stop and the comma: an Inputm.txt written with the other
// separator is still one, whose reading fails with the reader's hint. Such a
// file is read by the climate reader, with its own failure reports; any
// other goes through the import.
#ifndef VARNO_IO_IMPORT_INPUTM_LINE_H_
#define VARNO_IO_IMPORT_INPUTM_LINE_H_

#include <string_view>

#include "io/decimal_separator.h"

namespace varno {

// `bytes` from the file's start (its first line, or more).
bool FirstLineReadsAsInputm(std::string_view bytes, const DecimalSeparator& separator);

}  // namespace varno

#endif  // VARNO_IO_IMPORT_INPUTM_LINE_H_
