// How a failed computation is reported, in the same words by every front
// end: the program's standard error, the page's alert and the Python
// module's exception.
#ifndef VARNO_ENGINE_FAILURE_REPORT_H_
#define VARNO_ENGINE_FAILURE_REPORT_H_

#include <exception>
#include <string>
#include <string_view>

#include "engine/computation.h"

namespace varno {

// The message of any failure the program can meet ("Out of memory" for an
// exhausted allocation).
std::string FailureMessage(const std::exception& e);

// The cause of a computation's failure `e` at `stage` (as RunComputation
// left it) for a source called `source_name`: "<source>:<record>:
// <message>", or "<source>: <message>" when the failure belongs to the
// source as a whole; a field that is not a number is named, with a hint at
// the slip behind it (io/file_errors.h); a failure of the reservation,
// which comes before anything is read, without the source's name. UTF-8,
// quoting the record's text as it is (a NUL included).
std::string FailureReport(const std::exception& e, const ComputationStage* stage,
                          std::string_view source_name);

// A report's text as a person is shown it: a NUL (quoted from the climate
// file) would be invisible, or cut the text short, so it becomes U+FFFD.
std::string ShownText(std::string_view utf8);

}  // namespace varno

#endif  // VARNO_ENGINE_FAILURE_REPORT_H_
