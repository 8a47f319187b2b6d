/*
 * Decodes the bytes' text encoding once and notes the name and encoding in the report. The decoded
 * text then goes to the EPW importer when IsEpw recognises it, or to the table importer otherwise.
 * InputmText writes the filled result back as Inputm.txt lines.
 */
#include "io/import/climate_import.h"

#include "io/import/epw_import.h"
#include "io/import/shortest_decimal.h"
#include "io/import/table_import.h"
#include "io/import/text_decoding.h"

namespace varno {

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
    AppendShortest(out, result.temperature[i], decimal);
    out.push_back('\t');
    AppendShortest(out, result.humidity[i], decimal);
    // The tab after the humidity closes field 3: HourStamps cuts field 3 at the third tab and
    // rejects a line that has none.
    out += "\t\r\n";
  }
  return out;
}

}  // namespace varno
