// Reading a number from a cell of an imported table, with the cell's column's
// decimal mark. The grammar, as its differences from std::from_chars with
// std::chars_format::general:
//  - blanks may stand around the number; a leading '+' is allowed;
//  - the decimal mark is the one given, '.' or ','; the other one may group
//    the digits before it ("1.234,5" with ','; "1,234.5" with '.');
//  - no "inf", "nan" or hexadecimal forms; the value must be finite.
// The value is the correctly rounded double. No locale is consulted.
#ifndef VARNO_IO_IMPORT_DECIMAL_CELL_H_
#define VARNO_IO_IMPORT_DECIMAL_CELL_H_

#include <string_view>

namespace varno {

// The whole cell as a number with decimal mark `mark`: true and `value`, or
// false for a cell that is empty or is not a number.
bool ReadDecimalCell(std::string_view cell, char mark, double& value);

// The decimal mark that a column's cells show: ',' when a comma stands where
// a decimal mark does (the last of '.' and ',' in a cell, or a comma
// followed by other than three digits); '.' otherwise. `cells` are a sample.
// A lone comma before three digits ("21,125") groups thousands only where
// commas also cut the fields (`comma_table`); elsewhere it is a decimal comma.
char DecimalMarkOf(const std::string_view* cells, std::size_t count, bool comma_table = true);

}  // namespace varno

#endif  // VARNO_IO_IMPORT_DECIMAL_CELL_H_
