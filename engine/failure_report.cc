/*
 * Turns a failed computation's exception into the text shown to a person: Error values give their
 * own located report, and other failures get a plain message with the source name in front.
 * ShownText then replaces any NUL in that text.
 */
#include "engine/failure_report.h"

#include <new>

#include "base/errors.h"
#include "io/file_errors.h"

namespace varno {

std::string FailureMessage(const std::exception& e) {
  // Checked first, because what() of std::bad_alloc is implementation-defined.
  if (dynamic_cast<const std::bad_alloc*>(&e) != nullptr) return "Out of memory";
  if (const auto* error = dynamic_cast<const Error*>(&e)) return error->Message();
  return e.what();
}

std::string FailureReport(const std::exception& e, const ComputationStage* stage,
                          std::string_view source_name) {
  if (const auto* error = dynamic_cast<const Error*>(&e)) {
    return LocatedReport(source_name, *error);
  }
  // A failure while still reserving happens before the source is read, so no name is put in front.
  const bool before_reading = stage != nullptr && stage->phase == ComputationPhase::kReserving;
  return (before_reading ? "" : std::string(source_name) + ": ") + FailureMessage(e);
}

std::string ShownText(std::string_view utf8) {
  std::string shown;
  shown.reserve(utf8.size());
  for (const char c : utf8) {
    if (c == '\0') {
      // The three UTF-8 bytes of U+FFFD replace each NUL one for one.
      shown += "\xEF\xBF\xBD";  // U+FFFD
    } else {
      shown += c;
    }
  }
  return shown;
}

}  // namespace varno
