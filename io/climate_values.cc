/*
 * Stores arrays of doubles as climate records under the rules the file reader applies to text
 * fields: each value must be finite, is rounded once through StoreSingle, is checked by the notes,
 * and a humidity above 1 is stored as 1. ValueText gives the text that failures and notes carry.
 * ReadClimateValues reserves the series once and reports progress and publication as
 * ReadClimateBlocks does, counting records as the bytes read.
 */
#include "io/climate_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>

#include "base/extended.h"
#include "io/file_errors.h"
#include "io/file_format.h"
#include "io/number_reader.h"

namespace varno {

namespace {

// The shortest text that reads back as `value`: "75", "0.1", "1e+300".
std::string ValueText(double value) {
  char text[32];
  // Without a format argument std::to_chars writes the shortest text that reads back as the same
  // double; a failure gives "?".
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  if (error != std::errc()) return "?";
  return std::string(text, end);
}

// The value as a file's field of it is stored in record `record`.
float StoredValue(double value, int record, int field) {
  // NaN and infinities are refused with their text, as a file's "nan" or "inf" field is.
  if (!std::isfinite(value)) throw EConvertError(ValueText(value), record, field);
  return StoreSingle(static_cast<Extended>(value), record);
}

}  // namespace

void ReadClimateValues(std::span<const double> temperature, std::span<const double> humidity,
                       HumoOutput& Temperature, HumoOutput& RelHumidity, std::int32_t& HourCount,
                       const ReadProgress& progress, InputNotes* notes,
                       RecordPublication* publication) {
  if (temperature.size() != humidity.size()) {
    throw std::invalid_argument("the temperature and humidity arrays differ in length");
  }
  const std::size_t count = temperature.size();
  // The series never move: their room is the record's, up to the tables'.
  const std::size_t room = std::min<std::size_t>(count, MaxHours) + 1;
  Temperature.reserve(room);
  RelHumidity.reserve(room);
  ReadPosition position{0, 0, count};
  if (progress) progress(position);
  InputNotes found;
  const auto tell = [&](int records) {
    position.records = records;
    // size_at_open is the count, so records and bytes read advance together.
    position.bytes_read = static_cast<std::uint64_t>(records);
    if (publication != nullptr) publication->Publish(records);
    if (progress) progress(position);
  };
  for (std::size_t at = 0; at < count; ++at) {
    if (at == static_cast<std::size_t>(MaxHours)) throw ECapacityError(kClimateFileName);
    const int record = static_cast<int>(at) + 1;
    // Element 0 comes only with the first record, so empty arrays leave both series empty.
    if (record == 1) {
      Temperature.push_back(0.0f);
      RelHumidity.push_back(0.0f);
    }
    const float t = StoredValue(temperature[at], record, 2);
    Temperature.push_back(t);
    const float h = StoredValue(humidity[at], record, 3);
    // The texts only for a value the notes may keep.
    if (h > 1.0f || h < 0.0f || t < kLowestTemperature || t > kHighestTemperature) {
      found.Check(t, h, ValueText(temperature[at]), ValueText(humidity[at]), record);
    }
    RelHumidity.push_back(StoredHumidity(h));
    HourCount = record;
    if (record % kRecordsPerProgressReport == 0) tell(record);
  }
  if (notes != nullptr) *notes = found;
  // Runs even for zero records, so publication and progress always hear the final count.
  tell(HourCount);
}

}  // namespace varno
