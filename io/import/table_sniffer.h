// Finding how a delimited table is laid out, from its first lines: the
// delimiter, the header, the lines before it, and each column's decimal
// mark. Each candidate delimiter cuts the sample into rows; a candidate
// scores the rows that have the most common number of fields (of two or
// more) times the share of their cells that read as numbers, dates or times
// or are empty: a table's rows agree in length and in what their cells hold.
// Ties go to tab, then semicolon, comma, spaces.
#ifndef VARNO_IO_IMPORT_TABLE_SNIFFER_H_
#define VARNO_IO_IMPORT_TABLE_SNIFFER_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "io/import/delimited_line.h"

namespace varno {

// How many lines the sniffer looks at.
inline constexpr int kSniffLines = 400;

struct TableLayout {
  Delimiter delimiter = Delimiter::kComma;
  int columns = 0;                 // the fields of a data row
  long long header_line = 0;       // 0: no header
  std::string header;              // its text
  std::vector<std::string> names;  // its cells, one per column ("" past its end)
  long long first_data_line = 0;
  std::vector<char> decimal;  // per column, '.' or ','
  // Data rows of the sample, their cells as text.
  std::vector<std::vector<std::string>> sample;
};

// The layout of `text`; `delimiter` and `decimal` (0: decide) as the user
// chose them. Nothing when no candidate gives rows of two or more fields
// with a cell that reads.
std::optional<TableLayout> SniffTable(std::string_view text, std::optional<Delimiter> delimiter,
                                      char decimal);

// What a cell reads as, for the sniffer's type score.
enum class CellKind { kEmpty, kNumber, kStamp, kText };
CellKind KindOfCell(std::string_view cell);

}  // namespace varno

#endif  // VARNO_IO_IMPORT_TABLE_SNIFFER_H_
