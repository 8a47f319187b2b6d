#include "io/import/climate_import.h"

#include <charconv>

#include "io/import/epw_import.h"
#include "io/import/table_import.h"
#include "io/import/text_decoding.h"

namespace varno {
namespace {

// The shortest decimal that reads back as `value`, with `decimal` for its
// separator.
void AppendNumber(std::string& out, double value, char decimal) {
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  for (char* p = buffer; p < end; ++p) {
    if (*p == '.') *p = decimal;
  }
  out.append(buffer, static_cast<std::size_t>(end - buffer));
}

}  // namespace

ImportResult ImportClimate(std::string_view name, std::span<const char> bytes,
                           const ImportOptions& options) {
  ImportResult result;
  const DecodedText decoded = DecodeText(bytes);
  result.report.file = std::string(name);
  result.report.encoding = decoded.encoding;
  if (IsEpw(decoded.text)) {
    ImportEpw(name, decoded.text, options, result);
  } else {
    ImportTable(name, decoded.text, options, result);
  }
  return result;
}

std::string InputmText(const ImportResult& result, char decimal) {
  std::string out;
  out.reserve(result.stamps.size() * 48);
  for (std::size_t i = 0; i < result.stamps.size(); ++i) {
    out += result.stamps[i];
    out.push_back('\t');
    AppendNumber(out, result.temperature[i], decimal);
    out.push_back('\t');
    AppendNumber(out, result.humidity[i], decimal);
    out += "\t\r\n";
  }
  return out;
}

}  // namespace varno
