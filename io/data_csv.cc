#include "io/data_csv.h"

#include <charconv>

namespace varno {

namespace {

constexpr char kLineEnd[] = "\r\n";

void AppendField(std::string_view text, std::string& out) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += text;
    return;
  }
  out += '"';
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

template <typename T>
void AppendNumber(T value, std::string& out) {
  char text[32];
  // std::to_chars never consults the locale; for a float without a
  // precision it gives the shortest text that reads back the same.
  const auto result = std::to_chars(text, text + sizeof text, value);
  out.append(text, result.ptr);
}

}  // namespace

void AppendCsvHeader(std::span<const std::string> titles, std::string& out) {
  out += "hour,time stamp";
  for (const std::string& title : titles) {
    out += ',';
    AppendField(title, out);
  }
  out += kLineEnd;
}

void AppendCsvRow(std::int64_t hour, std::optional<std::string_view> stamp,
                  std::span<const float> values, std::string& out) {
  AppendNumber(hour, out);
  out += ',';
  if (stamp) AppendField(*stamp, out);
  for (const float value : values) {
    out += ',';
    AppendNumber(value, out);
  }
  out += kLineEnd;
}

}  // namespace varno
