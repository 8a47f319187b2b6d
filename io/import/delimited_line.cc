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
  return {start, static_cast<std::size_t>(p - start)};
}

}  // namespace

const char* DelimiterName(Delimiter delimiter) {
  switch (delimiter) {
    case Delimiter::kTab: return "tab";
    case Delimiter::kSemicolon: return "semicolon";
    case Delimiter::kComma: return "comma";
    case Delimiter::kSpaces: return "spaces";
  }
  return "";
}

bool LineCursor::Next(std::string_view& line) {
  if (at_ >= text_.size()) return false;
  const char* start = text_.data() + at_;
  const std::size_t left = text_.size() - at_;
  const void* lf = std::memchr(start, '\n', left);
  std::size_t length = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - start) : left;
  // A CR alone ends a line too (files of old Macintosh programs).
  if (const void* cr = std::memchr(start, '\r', length)) {
    const auto at_cr = static_cast<std::size_t>(static_cast<const char*>(cr) - start);
    if (at_cr + 1 < length || !lf) {
      line = {start, at_cr};
      at_ += at_cr + 1;
      ++number_;
      return true;
    }
    line = {start, at_cr};  // CR LF
  } else {
    line = {start, length};
  }
  at_ += length + (lf ? 1 : 0);
  ++number_;
  return true;
}

void SplitFields(std::string_view line, Delimiter delimiter, std::vector<std::string_view>& fields) {
  fields.clear();
  const char* p = line.data();
  const char* end = p + line.size();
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
  const char separator = delimiter == Delimiter::kTab ? '\t'
                         : delimiter == Delimiter::kSemicolon ? ';'
                                                              : ',';
  if (Trim(line).empty()) return;
  while (true) {
    while (p < end && *p == ' ') ++p;
    std::string_view field;
    if (p < end && *p == '"') {
      field = Quoted(p, end);
      // Anything between the closing quote and the separator is dropped.
      while (p < end && *p != separator) ++p;
    } else {
      const char* start = p;
      const void* next = std::memchr(p, separator, static_cast<std::size_t>(end - p));
      p = next ? static_cast<const char*>(next) : end;
      field = Trim({start, static_cast<std::size_t>(p - start)});
    }
    fields.push_back(field);
    if (p >= end) return;
    ++p;  // the separator
  }
}

std::string FieldText(std::string_view field) {
  std::string text;
  text.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    text.push_back(field[i]);
    if (field[i] == '"' && i + 1 < field.size() && field[i + 1] == '"') ++i;
  }
  return text;
}

}  // namespace varno
