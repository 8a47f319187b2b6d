#include "io/data_csv.h"

#include <cstdint>

#include "io/digit_pairs.h"
#include "io/shortest_float.h"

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

// Room for the values of one buffer's worth, each with its comma; a row
// with more values takes several.
constexpr std::size_t kValuesPerBuffer = 8;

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
  // Each part is made in a buffer of its own and appended in one go, not
  // character by character: this runs once an hour of the record.
  char head[24];
  char* p = head;
  auto magnitude = static_cast<std::uint64_t>(hour);
  if (hour < 0) {
    *p++ = '-';
    magnitude = ~magnitude + 1;
  }
  p = PutDecimal(p, magnitude);
  *p++ = ',';
  out.append(head, static_cast<std::size_t>(p - head));
  if (stamp) AppendField(*stamp, out);
  // The last value written may leave scratch bytes up to its room.
  char text[kValuesPerBuffer * (1 + kShortestFloatMax) + kShortestFloatRoom];
  p = text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0 && i % kValuesPerBuffer == 0) {
      out.append(text, static_cast<std::size_t>(p - text));
      p = text;
    }
    *p++ = ',';
    p = PutShortest(p, values[i]);
  }
  for (const char c : std::string_view(kLineEnd)) *p++ = c;
  out.append(text, static_cast<std::size_t>(p - text));
}

}  // namespace varno
