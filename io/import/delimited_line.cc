/*
 * Cuts decoded text into lines and lines into fields for the table importer. LineCursor hands out
 * one line per Next call, drops a CR before the line's end byte and counts lines. SplitFields
 * turns a line into views of its fields by the chosen delimiter, giving a quoted field's text
 * between its quotes. FieldText then makes one quote of each doubled quote. The fields are views,
 * so the text must outlive them.
 */
#include "io/import/delimited_line.h"

#include <cstring>

namespace varno {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// A quoted field from `p` (at its opening quote): its text between the
// quotes, and `p` after the closing one (or at the end without one).
std::string_view Quoted(const char*& p, const char* end) {
  // A doubled quote inside is an escaped quote and stays in the view; FieldText undoes the
  // doubling.
  const char* start = ++p;
  while (p < end) {
    if (*p == '"') {
      if (p + 1 < end && p[1] == '"') {
        p += 2;
        continue;
      }
      std::string_view text(start, static_cast<std::size_t>(p - start));
      ++p;
      return text;
    }
    ++p;
  }
  // A quote that is never closed runs to the end of the line.
  return {start, static_cast<std::size_t>(p - start)};
}

}  // namespace

const char* DelimiterName(Delimiter delimiter) {
  switch (delimiter) {
    case Delimiter::kTab:
      return "tab";
    case Delimiter::kSemicolon:
      return "semicolon";
    case Delimiter::kComma:
      return "comma";
    case Delimiter::kSpaces:
      return "spaces";
  }
  // Reached only for a value outside the four named delimiters.
  return "";
}

bool LineCursor::Next(std::string_view& line) {
  // A text that ends with the end byte gives no extra empty line: for "a\n" the first call leaves
  // at_ at 2, the size.
  if (at_ >= text_.size()) return false;
  const char* start = text_.data() + at_;
  const std::size_t left = text_.size() - at_;
  const void* end = std::memchr(start, end_, left);
  const std::size_t length =
      end ? static_cast<std::size_t>(static_cast<const char*>(end) - start) : left;
  line = {start, length};
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // CR LF
  // The end byte is stepped over only when one was found.
  at_ += length + (end ? 1 : 0);
  ++number_;
  return true;
}

void SplitFields(std::string_view line, Delimiter delimiter,
                 std::vector<std::string_view>& fields) {
  fields.clear();
  const char* p = line.data();
  const char* end = p + line.size();
  // Runs of blanks separate fields, so this mode never yields an empty field.
  if (delimiter == Delimiter::kSpaces) {
    while (true) {
      while (p < end && IsBlank(*p)) ++p;
      if (p == end) return;
      if (*p == '"') {
        fields.push_back(Quoted(p, end));
        while (p < end && !IsBlank(*p)) ++p;
        continue;
      }
      const char* start = p;
      while (p < end && !IsBlank(*p)) ++p;
      fields.emplace_back(start, static_cast<std::size_t>(p - start));
    }
  }
  const char separator = delimiter == Delimiter::kTab         ? '\t'
                         : delimiter == Delimiter::kSemicolon ? ';'
                                                              : ',';
  // A blank line gives no fields, though "a,,b" gives an empty middle field.
  if (Trim(line).empty()) return;
  while (true) {
    while (p < end && *p == ' ') ++p;
    std::string_view field;
    if (p < end && *p == '"') {
      field = Quoted(p, end);
      // Anything between the closing quote and the separator is dropped.
      while (p < end && *p != separator) ++p;
    } else {
      // Fields are short: a plain loop beats a call to memchr.
      const char* start = p;
      while (p < end && *p != separator) ++p;
      const char* last = p;
      while (last > start && (last[-1] == ' ' || last[-1] == '\t')) --last;
      field = {start, static_cast<std::size_t>(last - start)};
    }
    fields.push_back(field);
    // A trailing separator still gives a last empty field: "a," yields "a" and "".
    if (p >= end) return;
    ++p;  // the separator
  }
}

std::string FieldText(std::string_view field) {
  std::string text;
  text.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    text.push_back(field[i]);
    // Turns "a""b" into a"b.
    if (field[i] == '"' && i + 1 < field.size() && field[i + 1] == '"') ++i;
  }
  return text;
}

}  // namespace varno
