/*
 * Builds the extra advice that comes with a field that failed to convert. DescribeFailedLine sums
 * up the line from the parser's tab count and text after the last tab; ConversionHint then tries
 * the known slips in a fixed order, the first match wins, and an empty string means none matched.
 */
#include "io/conversion_hint.h"

#include "base/extended.h"
#include "io/locale_text.h"
#include "io/number_reader.h"

namespace varno {

namespace {

// Uses the same number reader as the parser, so the other separator is suggested only when the
// field really reads with it.
bool ReadsWith(std::string_view field, const DecimalSeparator& separator) {
  Extended value;
  return ExtendedFromChars(field.data(), field.data() + field.size(), value, separator).error ==
         NumberError::kNone;
}

// Two texts split by blanks: "20.5 0.8", not " 20.5".
bool BlankInside(std::string_view field) {
  const auto first = field.find_first_not_of(' ');
  if (first == std::string_view::npos) return false;
  const auto last = field.find_last_not_of(' ');
  // "20.5 0.8" trims to itself and holds a blank, giving true; " 20.5" trims to "20.5", giving
  // false.
  return field.substr(first, last - first + 1).find(' ') != std::string_view::npos;
}

}  // namespace

FailedLine DescribeFailedLine(int tabs, std::string_view tail) {
  std::string text;
  for (const char c : tail) {
    if (c != '\r') text += c;
  }
  // CRs are dropped first, so a line of just CR LF with no tab counts as blank.
  return {tabs, tabs == 0 && text.empty(), BlankInside(text)};
}

std::string ConversionHint(std::string_view field, int field_number, const FailedLine& line,
                           const DecimalSeparator& separator) {
  if (line.blank) return "a blank line; the file may have none";
  // For field 3 on a line with 2 tabs, the humidity was never cut off by a tab.
  if (field.empty() && line.tabs < field_number) {
    // The field is missing: the line stops before the tab after it.
    if (line.spaced) return "are the fields separated by spaces? They need tabs";
    if (line.tabs == 2) {
      return "the line ends without a tab after the humidity; every line needs three tabs, "
             "and a spreadsheet's export often leaves off the last one";
    }
    return "the line has " + std::to_string(line.tabs) + (line.tabs == 1 ? " tab" : " tabs") +
           "; every line needs three";
  }
  if (field.find_first_not_of(' ') == std::string_view::npos) return "the field is empty";
  // The separator the user's settings do not use, where it would read.
  const DecimalSeparator other =
      separator.View() == "." ? DecimalSeparator{{','}, 1} : DecimalSeparator::FullStop();
  if (field.find(other.View()) != std::string_view::npos && ReadsWith(field, other)) {
    return "the decimal separator here is '" + LocaleToUtf8(separator.View()) + "'";
  }
  if (BlankInside(field)) return "are the fields separated by spaces? They need tabs";
  return {};
}

}  // namespace varno
