// Doubles to and from decimal text without a locale: the shortest decimal
// that reads back as the same double, laid out as std::to_chars(first, last,
// value) lays it out (fixed or scientific, whichever is shorter, fixed on a
// tie), and the correctly rounded reading of a plain decimal. Where the C++
// library has no floating-point charconv (emscripten's), the digits come
// from fmt's Dragonbox and the reading from fast_float, which give the same
// results.
#ifndef VARNO_IO_IMPORT_SHORTEST_DECIMAL_H_
#define VARNO_IO_IMPORT_SHORTEST_DECIMAL_H_

#include <cstdint>
#include <string>

namespace varno {

// The shortest digits of a finite, nonzero |value|: value = digits * 10^exponent.
struct DecimalDigits {
  std::uint64_t digits = 0;
  int exponent = 0;
};
DecimalDigits ShortestDigits(double value);

// Appends the shortest decimal of finite `value`, with `mark` for its point:
// std::to_chars' text where the library has it, else LayOutDecimal's.
void AppendShortest(std::string& out, double value, char mark);

// Appends `value` from its shortest digits (ShortestDigits; 0 for zero) as
// std::to_chars lays it out: fixed or scientific (at least two exponent
// digits), whichever is shorter, fixed on a tie; a whole number written
// fixed is written with all its digits, as it is exactly.
void LayOutDecimal(std::string& out, double value, const DecimalDigits& decimal, char mark);

// Reads [first, last) as std::from_chars(first, last, value) does with
// std::chars_format::general; false unless the whole text is read and the
// value is finite.
bool ReadDouble(const char* first, const char* last, double& value);

}  // namespace varno

#endif  // VARNO_IO_IMPORT_SHORTEST_DECIMAL_H_
