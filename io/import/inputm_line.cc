/*
 * Decides whether a file's first line looks like a climate record. It cuts the line at tabs and
 * checks that fields 2 and 3 read as numbers, first with the given decimal separator and then with
 * the other of the full stop and the comma.
 */
#include "io/import/inputm_line.h"

#include "base/extended.h"
#include "io/number_reader.h"

namespace varno {
namespace {

// At least three tabs are needed; field 2 lies between the first and second tab and field 3
// between the second and third, and nothing after the third tab is read.
bool ReadsWith(std::string_view line, const DecimalSeparator& separator) {
  const std::size_t tab1 = line.find('\t');
  if (tab1 == std::string_view::npos) return false;
  const std::size_t tab2 = line.find('\t', tab1 + 1);
  if (tab2 == std::string_view::npos) return false;
  const std::size_t tab3 = line.find('\t', tab2 + 1);
  if (tab3 == std::string_view::npos) return false;
  for (const auto& [from, to] : {std::pair{tab1 + 1, tab2}, {tab2 + 1, tab3}}) {
    Extended value;
    const NumberResult read =
        ExtendedFromChars(line.data() + from, line.data() + to, value, separator);
    if (read.error != NumberError::kNone) return false;
  }
  return true;
}

}  // namespace

bool FirstLineReadsAsInputm(std::string_view bytes, const DecimalSeparator& separator) {
  std::string_view line = bytes.substr(0, bytes.find('\n'));
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (ReadsWith(line, separator)) return true;
  DecimalSeparator other;
  // The comma's other is the full stop; any other separator is tried again with the comma.
  other.bytes[0] = separator.View() == "," ? '.' : ',';
  return ReadsWith(line, other);
}

}  // namespace varno
