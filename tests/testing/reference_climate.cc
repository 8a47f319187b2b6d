/*
 * Reads climate bytes line by line, apart from the program's reader, and returns each record's
 * temperature and humidity, counted from 1, up to the first conversion failure, whose message and
 * hour it keeps.
 */
#include "tests/testing/reference_climate.h"

#include <algorithm>
#include <cmath>

#include "base/errors.h"
#include "io/file_errors.h"
#include "io/locale_text.h"
#include "io/number_reader.h"

namespace varno::testing {

namespace {

// A field that does not parse becomes EConvertError with its text in UTF-8, and one that is
// infinite as a float becomes EOverflow; both carry the record number.
float ReferenceConvert(const std::string& field, const DecimalSeparator& separator, int record) {
  Extended value;
  const char* const end = field.data() + field.size();
  if (number_reader_internal::ReadGeneral(field.data(), end, value, separator).error !=
      NumberError::kNone) {
    throw EConvertError(LocaleToUtf8(field), record);
  }
  const auto stored = static_cast<float>(value);
  if (std::isinf(stored)) throw EOverflow(record);
  return stored;
}

}  // namespace

ReferenceOutcome ReferenceRead(const std::string& bytes, const DecimalSeparator& separator) {
  ReferenceOutcome out;
  std::size_t at = 0;
  int record = 0;
  while (at < bytes.size() && bytes[at] != '\x1A') {
    ++record;
    // Slot 0 stays unused, so record n sits at index n.
    out.temperature.resize(static_cast<std::size_t>(record) + 1);
    out.humidity.resize(static_cast<std::size_t>(record) + 1);
    std::string line;  // without its CRs
    while (at < bytes.size() && bytes[at] != '\n' && bytes[at] != '\x1A') {
      if (bytes[at] != '\r') line += bytes[at];
      ++at;
    }
    if (at < bytes.size()) ++at;  // the line end
    std::vector<std::string> parts(1);
    for (char c : line) {
      if (c == '\t') {
        parts.emplace_back();
      } else {
        parts.back() += c;
      }
    }
    // A field counts only with the tab after it.
    const std::string field2 = parts.size() >= 3 ? parts[1] : "";
    // For "b\t2\t0.5" the line splits into three parts, so field3 is empty and fails to convert.
    const std::string field3 = parts.size() >= 4 ? parts[2] : "";
    try {
      out.temperature[static_cast<std::size_t>(record)] =
          ReferenceConvert(field2, separator, record);
      out.humidity[static_cast<std::size_t>(record)] =
          std::min(ReferenceConvert(field3, separator, record), 1.0f);
    } catch (const Error& e) {
      out.message = e.Message();
      out.hour = e.Hour();
      return out;
    }
    // The count advances only after both fields convert, so after a failure hour_count stays at
    // the previous record.
    out.hour_count = record;
  }
  return out;
}

}  // namespace varno::testing
