#include "io/import/decimal_cell.h"

#include <cstddef>
#include <cstdint>

#include "io/import/shortest_decimal.h"

namespace varno {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr double kExactPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// The common cell, [-]digits[mark digits] with at most 15 digits: the digits
// as an integer and the power of ten are both exact doubles, so their one
// correctly rounded quotient is the correctly rounded value. False (nothing
// read) for any other form.
bool ReadPlain(const char* p, const char* end, char mark, double& value) {
  const bool negative = p < end && *p == '-';
  if (negative) ++p;
  std::uint64_t digits = 0;
  int count = 0;
  int fraction = 0;
  bool seen_mark = false;
  for (; p < end; ++p) {
    if (IsDigit(*p)) {
      digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
      ++count;
      fraction += seen_mark;
    } else if (*p == mark && !seen_mark) {
      seen_mark = true;
    } else {
      return false;
    }
  }
  if (count == 0 || count > 15) return false;
  const double magnitude = static_cast<double>(digits) / kExactPowers[fraction];
  value = negative ? -magnitude : magnitude;
  return true;
}

}  // namespace

bool ReadDecimalCell(std::string_view cell, char mark, double& value) {
  const char group = mark == ',' ? '.' : ',';
  const char* p = cell.data();
  const char* end = p + cell.size();
  while (p < end && *p == ' ') ++p;
  while (end > p && end[-1] == ' ') --end;
  if (ReadPlain(p, end, mark, value)) return true;
  // The number rewritten for std::from_chars: sign, digits, '.', exponent.
  char buffer[128];
  std::size_t n = 0;
  auto put = [&](char c) {
    if (n == sizeof buffer) return false;
    buffer[n++] = c;
    return true;
  };
  if (p < end && (*p == '+' || *p == '-')) {
    if (*p == '-' && !put('-')) return false;
    ++p;
  }
  bool digits = false;
  while (p < end) {
    if (IsDigit(*p)) {
      if (!put(*p)) return false;
      digits = true;
      ++p;
    } else if (*p == group && digits && end - p >= 4 && IsDigit(p[1]) && IsDigit(p[2]) &&
               IsDigit(p[3]) && (end - p == 4 || !IsDigit(p[4]))) {
      ++p;  // a thousands group
    } else {
      break;
    }
  }
  if (p < end && *p == mark) {
    ++p;
    if (!put('.')) return false;
    while (p < end && IsDigit(*p)) {
      if (!put(*p)) return false;
      digits = true;
      ++p;
    }
  }
  if (!digits) return false;
  if (p < end && (*p == 'e' || *p == 'E')) {
    if (!put('e')) return false;
    ++p;
    if (p < end && (*p == '+' || *p == '-')) {
      if (!put(*p)) return false;
      ++p;
    }
    if (p == end || !IsDigit(*p)) return false;
    while (p < end && IsDigit(*p)) {
      if (!put(*p)) return false;
      ++p;
    }
  }
  if (p != end) return false;
  return ReadDouble(buffer, buffer + n, value);
}

char DecimalMarkOf(const std::string_view* cells, std::size_t count, bool comma_table) {
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view cell = cells[i];
    const std::size_t comma = cell.rfind(',');
    if (comma == std::string_view::npos) continue;
    const std::size_t stop = cell.rfind('.');
    if (stop != std::string_view::npos) {
      if (comma > stop) return ',';
      continue;
    }
    std::size_t after = 0;
    while (comma + 1 + after < cell.size() && IsDigit(cell[comma + 1 + after])) ++after;
    // One comma before other than three digits: a decimal comma ("20,5");
    // "1,234" and "1,234,567" group thousands.
    if ((after != 3 || !comma_table) && cell.find(',') == comma) return ',';
  }
  return '.';
}

}  // namespace varno
