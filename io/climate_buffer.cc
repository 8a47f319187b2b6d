#include "io/climate_buffer.h"

#include <algorithm>

#include "model/hour_tables.h"

namespace varno {

namespace {

// The buffer is handed to the parser in blocks of the size ReadClimate reads
// a file in, so that the progress moves as it does there.
constexpr std::size_t kBlockSize = 1 << 20;

}  // namespace

void ReadClimateBuffer(const char* data, std::size_t size, const DecimalSeparator& separator,
                       HumoOutput& Temperature, HumoOutput& RelHumidity, std::int32_t& HourCount,
                       const ReadProgress& progress) {
  // As ReadClimate: two bytes at least per record, so the series never move.
  const std::size_t room = std::min<std::size_t>(size / 2 + 2, MaxHours + 1u);
  Temperature.reserve(room);
  RelHumidity.reserve(room);
  ReadPosition position{0, 0, size};
  RecordProgress records;
  if (progress) {
    records = [&position, &progress](int count) {
      position.records = count;
      progress(position);
    };
    progress(position);
  }
  ClimateParser parser(Temperature, RelHumidity, HourCount, separator, records);
  bool more = true;
  for (std::size_t at = 0; more && at < size; at += kBlockSize) {
    const std::size_t n = std::min(kBlockSize, size - at);
    position.bytes_read += n;
    more = parser.Feed(data + at, n);
  }
  if (more) parser.Finish();
  position.records = HourCount;
  if (progress) progress(position);
}

}  // namespace varno
