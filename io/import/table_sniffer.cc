/*
 * Guesses a delimited table's layout from its first kSniffLines lines. Score cuts the sample with
 * one delimiter and rates it by how many rows share the commonest field count and how many of
 * their cells read as typed. SniffTable keeps the best delimiter, takes the first data row, looks
 * back for a header, copies the matching rows as the sample, and picks each column's decimal mark.
 * When blanks delimit, WideCut re-cuts a header whose names hold single blanks. A date and clock
 * split across two cells gets an empty name inserted so that the later names line up.
 */
#include "io/import/table_sniffer.h"

#include <algorithm>
#include <map>

#include "io/import/decimal_cell.h"
#include "io/import/time_stamp.h"

namespace varno {
namespace {

// One delimiter's result: the commonest field count and its score, which stays 0 when there are no
// rows of two or more fields or none of their cells reads as a number or stamp.
struct Candidate {
  Delimiter delimiter;
  int columns = 0;
  double score = 0;
};

std::vector<std::string_view> SampleLines(std::string_view text) {
  std::vector<std::string_view> lines;
  LineCursor cursor(text);
  std::string_view line;
  while (static_cast<int>(lines.size()) < kSniffLines && cursor.Next(line)) lines.push_back(line);
  return lines;
}

// Ties between field counts go to the longer count, because the map is walked in ascending order
// and an equal count replaces the earlier one. Example: 10 rows of 3 fields whose 30 cells hold 27
// numbers, stamps or empties score 10 * 27 / 30 = 9. Rows of other lengths only lose the rows they
// would have added.
Candidate Score(const std::vector<std::string_view>& lines, Delimiter delimiter) {
  Candidate candidate{delimiter};
  std::vector<std::string_view> fields;
  std::map<int, int> lengths;
  for (const std::string_view line : lines) {
    SplitFields(line, delimiter, fields);
    if (fields.size() >= 2) ++lengths[static_cast<int>(fields.size())];
  }
  int rows = 0;
  for (const auto& [length, count] : lengths) {
    if (count > rows || (count == rows && length > candidate.columns)) {
      rows = count;
      candidate.columns = length;
    }
  }
  if (rows == 0) return candidate;
  long long typed = 0;
  long long readable = 0;
  long long cells = 0;
  for (const std::string_view line : lines) {
    SplitFields(line, delimiter, fields);
    if (static_cast<int>(fields.size()) != candidate.columns) continue;
    for (const std::string_view field : fields) {
      const CellKind kind = KindOfCell(field);
      // Empty cells count as typed but not as readable, so gaps in a column do not lower the
      // share.
      typed += kind != CellKind::kText;
      readable += kind == CellKind::kNumber || kind == CellKind::kStamp;
      ++cells;
    }
  }
  if (readable == 0) return candidate;
  candidate.score = rows * static_cast<double>(typed) / static_cast<double>(cells);
  return candidate;
}

int TextCells(const std::vector<std::string_view>& fields) {
  int text = 0;
  for (const std::string_view field : fields) text += KindOfCell(field) == CellKind::kText;
  return text;
}

// A row is data when it has the chosen field count and at least two cells that read as numbers or
// stamps, and those outnumber its text cells. Empty cells count for neither side.
bool IsDataRow(const std::vector<std::string_view>& fields, int columns) {
  if (static_cast<int>(fields.size()) != columns) return false;
  int readable = 0;
  for (const std::string_view field : fields) {
    const CellKind kind = KindOfCell(field);
    readable += kind == CellKind::kNumber || kind == CellKind::kStamp;
  }
  return readable > TextCells(fields) && readable >= 2;
}

// A header of a table cut at runs of blanks, whose names hold single blanks
// ("Air temperature  RH"): cut at runs of two or more, or at tabs.
std::vector<std::string> WideCut(std::string_view line) {
  std::vector<std::string> cells;
  std::string cell;
  int blanks = 0;
  auto flush = [&] {
    while (!cell.empty() && cell.back() == ' ') cell.pop_back();
    if (!cell.empty()) cells.push_back(cell);
    cell.clear();
  };
  for (const char c : line) {
    if (c == '\t') {
      flush();
      blanks = 0;
    } else if (c == ' ') {
      // A single blank stays in the cell, except a leading one, and the second blank ends the
      // cell; flush trims the kept blank. Example: "Air temperature  RH" gives "Air temperature"
      // and "RH". Any further blanks in the run add nothing because the cell is empty.
      if (++blanks == 2) flush();
      if (!cell.empty()) cell.push_back(c);
    } else {
      blanks = 0;
      cell.push_back(c);
    }
  }
  flush();
  return cells;
}

}  // namespace

// Blanks around the cell are ignored. A number with either decimal mark is tried first, then a
// date, date-time or clock, and anything left over is text.
CellKind KindOfCell(std::string_view cell) {
  while (!cell.empty() && cell.front() == ' ') cell.remove_prefix(1);
  while (!cell.empty() && cell.back() == ' ') cell.remove_suffix(1);
  if (cell.empty()) return CellKind::kEmpty;
  double value;
  if (ReadDecimalCell(cell, '.', value) || ReadDecimalCell(cell, ',', value)) {
    return CellKind::kNumber;
  }
  RawStamp stamp;
  if (ReadDateTime(cell, stamp) != 0 || ReadClock(cell) >= 0) return CellKind::kStamp;
  return CellKind::kText;
}

std::optional<TableLayout> SniffTable(std::string_view text, std::optional<Delimiter> delimiter,
                                      char decimal) {
  const std::vector<std::string_view> lines = SampleLines(text);
  Candidate best{Delimiter::kComma};
  for (const Delimiter d :
       {Delimiter::kTab, Delimiter::kSemicolon, Delimiter::kComma, Delimiter::kSpaces}) {
    if (delimiter && *delimiter != d) continue;
    const Candidate candidate = Score(lines, d);
    // Only a strictly higher score replaces the best, so a tie keeps the delimiter tried first in
    // the listed order.
    if (candidate.score > best.score) best = candidate;
  }
  // If every score is zero, which includes an empty text, there is no layout.
  if (best.score <= 0) return std::nullopt;

  TableLayout layout;
  layout.delimiter = best.delimiter;
  layout.columns = best.columns;
  std::vector<std::string_view> fields;
  std::size_t first = lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SplitFields(lines[i], best.delimiter, fields);
    if (IsDataRow(fields, best.columns)) {
      first = i;
      break;
    }
  }
  if (first == lines.size()) return std::nullopt;
  // Line numbers are one-based within the sample.
  layout.first_data_line = static_cast<long long>(first) + 1;
  // The header: the last line with words before the data.
  for (std::size_t i = first; i-- > 0;) {
    SplitFields(lines[i], best.delimiter, fields);
    if (fields.empty()) continue;
    if (fields.size() >= 2 && TextCells(fields) > 0) {
      layout.header_line = static_cast<long long>(i) + 1;
      layout.header = std::string(lines[i]);
      for (const std::string_view field : fields) layout.names.push_back(FieldText(field));
      if (best.delimiter == Delimiter::kSpaces &&
          static_cast<int>(layout.names.size()) != best.columns) {
        // Blank-cut names disagree with the column count when a name holds a single blank. The
        // header is then re-cut at wider gaps, and the result is kept only if it fits exactly or
        // is one short.
        std::vector<std::string> wide = WideCut(lines[i]);
        // (One name short: a stamp cut in two, which the names follow below.)
        if (static_cast<int>(wide.size()) == best.columns ||
            static_cast<int>(wide.size()) + 1 == best.columns) {
          layout.names = std::move(wide);
        }
      }
    }
    break;
  }
  // Every sampled line from the first data row on that has the chosen field count is taken, even
  // one that IsDataRow would reject, so each sample row has `columns` cells.
  for (std::size_t i = first; i < lines.size(); ++i) {
    SplitFields(lines[i], best.delimiter, fields);
    if (static_cast<int>(fields.size()) != best.columns) continue;
    std::vector<std::string>& row = layout.sample.emplace_back();
    for (const std::string_view field : fields) row.emplace_back(field);
  }
  // Cut at blanks, a stamp "2024-03-01 10:00" under one name is two cells:
  // the names after it move one column on.
  if (best.delimiter == Delimiter::kSpaces &&
      static_cast<int>(layout.names.size()) + 1 == best.columns && !layout.sample.empty()) {
    // c + 1 stays in range because there is one fewer name than columns. The first column where
    // every sample row holds a date, followed by a clock in the next cell, gets an empty name
    // after it.
    for (std::size_t c = 0; c < layout.names.size(); ++c) {
      const bool split = std::all_of(
          layout.sample.begin(), layout.sample.end(), [&](const std::vector<std::string>& row) {
            RawStamp stamp;
            return (ReadDateTime(row[c], stamp) & static_cast<int>(StampShape::kDate)) != 0 &&
                   ReadClock(row[c + 1]) >= 0;
          });
      if (split) {
        layout.names.insert(layout.names.begin() + static_cast<std::ptrdiff_t>(c) + 1, "");
        break;
      }
    }
  }
  // Pads missing names with "" or drops extra ones, so there is exactly one name per column.
  layout.names.resize(static_cast<std::size_t>(best.columns));
  layout.decimal.assign(static_cast<std::size_t>(best.columns), decimal ? decimal : '.');
  // With no mark chosen, each column's mark is decided from its own sample cells. DecimalMarkOf is
  // told whether the comma is the delimiter.
  if (decimal == 0) {
    std::vector<std::string_view> cells;
    for (std::size_t c = 0; c < layout.decimal.size(); ++c) {
      cells.clear();
      for (const auto& row : layout.sample) cells.emplace_back(row[c]);
      layout.decimal[c] =
          DecimalMarkOf(cells.data(), cells.size(), best.delimiter == Delimiter::kComma);
    }
  }
  return layout;
}

}  // namespace varno
