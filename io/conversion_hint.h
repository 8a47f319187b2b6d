// What to tell the user about a field of the climate file that is not a
// number, beyond the failure itself: the common slips behind it (a blank
// line, spaces where tabs belong, the tab a spreadsheet leaves off the end
// of a line, an empty field, the other decimal separator). Used on the
// failing path only.
#ifndef VARNO_IO_CONVERSION_HINT_H_
#define VARNO_IO_CONVERSION_HINT_H_

#include <string>
#include <string_view>

#include "io/decimal_separator.h"

namespace varno {

// What the reader knows of the line whose field failed.
struct FailedLine {
  int tabs = 0;         // the tabs on the line, 3 for three or more
  bool blank = false;   // nothing on it but its line end
  bool spaced = false;  // its text after the last tab (or all of it) is two texts split by blanks
};

// The line with `tabs` tabs (3 for three or more) whose text after the last
// tab, or all of it without a tab, is `tail` (a CR in it is not text).
FailedLine DescribeFailedLine(int tabs, std::string_view tail);

// The hint for field `field_number` (2: temperature, 3: humidity) with the
// text `field` (as read, the file's character set) on `line`, read with
// `separator`; UTF-8, empty when no slip is recognised.
std::string ConversionHint(std::string_view field, int field_number, const FailedLine& line,
                           const DecimalSeparator& separator);

}  // namespace varno

#endif  // VARNO_IO_CONVERSION_HINT_H_
