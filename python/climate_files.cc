#include "python/climate_files.h"

#include <cstddef>
#include <memory>
#include <string_view>

#include "io/climate_reader.h"
#include "io/hour_stamps.h"
#include "io/result_writer.h"
#include "io/text_file.h"

namespace varno::python {

namespace {

constexpr std::size_t kReadBlock = 1 << 20;

}  // namespace

ClimateRecord ReadClimateFile(const std::string& path, const DecimalSeparator& separator) {
  ClimateRecord record;
  InputFile file;
  file.Open(path.c_str());
  const auto block = std::make_unique<char[]>(kReadBlock);
  ReadClimateBlocks(
      file.SizeAtOpen(),
      [&file, &block] { return std::string_view(block.get(), file.Read(block.get(), kReadBlock)); },
      separator, record.temperature, record.humidity, record.hours, {});
  file.Close();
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
