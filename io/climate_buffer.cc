#include "io/climate_buffer.h"

#include <algorithm>

namespace varno {

namespace {

// The buffer is handed to the parser in blocks of the size ReadClimate reads
// a file in, so that the progress moves as it does there.
constexpr std::size_t kBlockSize = 1 << 20;

}  // namespace

void ReadClimateBuffer(const char* data, std::size_t size, const DecimalSeparator& separator,
                       HumoOutput& Temperature, HumoOutput& RelHumidity, std::int32_t& HourCount,
                       const ReadProgress& progress, InputNotes* notes,
                       RecordPublication* publication) {
  std::size_t at = 0;
  ReadClimateBlocks(
      size,
      [data, size, &at] {
        const std::size_t n = std::min(kBlockSize, size - at);
        const std::string_view block(data + at, n);
        at += n;
        return block;
      },
      separator, Temperature, RelHumidity, HourCount, progress, notes, publication);
}

}  // namespace varno
