#include "python/climate_files.h"

#include <cstddef>

#include "io/climate_reader.h"
#include "io/hour_stamps.h"
#include "io/locale_text.h"
#include "io/result_writer.h"
#include "io/text_file.h"

namespace varno::python {

ClimateRecord ReadClimateRecord(const std::string& path, const DecimalSeparator& separator) {
  ClimateRecord record;
  // The reports and the stamps quote the file's text in the character set
  // the environment names, as the program's do.
  const CharacterSet characters = CharacterSet::FromEnvironment();
  const ScopedCharacterSet in_use(characters);
  ReadClimateFile(path.c_str(), separator, record.temperature, record.humidity, record.hours);
  HourStamps stamps(path, record.temperature, record.humidity, separator);
  record.stamps.reserve(static_cast<std::size_t>(record.hours));
  for (int hour = 1; hour <= record.hours; ++hour) record.stamps.push_back(stamps.At(hour));
  return record;
}

void WriteResultFile(const std::string& path, const float* rows, std::int32_t hours) {
  // The writer reads a table; this one shows the caller's rows, which it
  // only reads.
  HourTable table;
  if (hours > 0) table.Show(const_cast<float*>(rows), 1, hours);
  OutputFile file;
  file.Create(path.c_str());
  WriteResultBlocks(table, hours,
                    [&file](const char* data, std::size_t size) { file.Write(data, size); });
  file.Close();
}

}  // namespace varno::python
