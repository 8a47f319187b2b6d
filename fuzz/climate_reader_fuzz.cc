// Feeds arbitrary bytes to the climate reader and the number conversion. The
// first byte picks the decimal separator and the block size the bytes are
// fed in. Any outcome but records or one of the program's own failures is a
// finding, and so is a record that breaks the reader's promises.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "io/climate_reader.h"
#include "io/file_errors.h"
#include "io/number_reader.h"
#include "model/hour_tables.h"
#include "model/hour_tables_internal.h"

namespace {

using varno::fuzzing::Check;

varno::DecimalSeparator PickSeparator(std::uint8_t choice) {
  varno::DecimalSeparator separator;
  switch (choice % 3) {
    case 1:
      separator.bytes[0] = ',';
      break;
    case 2:  // U+066B, two bytes
      separator.bytes[0] = '\xd9';
      separator.bytes[1] = '\xab';
      separator.size = 2;
      break;
    default:
      break;
  }
  return separator;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto separator = PickSeparator(data[0]);
  const std::size_t block = 1 + (data[0] >> 2) % 17;
  const char* text = reinterpret_cast<const char*>(data + 1);
  const std::size_t length = size - 1;

  // The number grammar on the whole text: valid texts give a finite number,
  // and the reading stops within the text.
  long double value;
  const varno::NumberResult read = varno::ExtendedFromChars(text, text + length, value, separator);
  Check(read.ptr >= text && read.ptr <= text + length);
  if (read.error == varno::NumberError::kNone) {
    Check(!std::isnan(value) && !std::isinf(value));
  }

  varno::ResetModelStorage(0);
  varno::ClimateParser parser(separator);
  bool failed = false;
  try {
    bool more = true;
    for (std::size_t at = 0; more && at < length; at += block) {
      more = parser.Feed(text + at, std::min(block, length - at));
    }
    if (more) parser.Finish();
  } catch (const varno::Error&) {
    failed = true;
  }
  // Every completed record came from at least one byte; the series hold
  // exactly the completed records, plus the failing one after a failure.
  const auto count = static_cast<std::size_t>(varno::HourCount);
  Check(count <= length);
  const std::size_t grown = failed ? count + 2 : (count == 0 ? 0 : count + 1);
  Check(varno::Temperature.size() == grown);
  Check(varno::RelHumidity.size() == grown);
  for (std::size_t i = 1; i <= count; ++i) {
    Check(std::isfinite(varno::Temperature[i]));
    Check(std::isfinite(varno::RelHumidity[i]) && varno::RelHumidity[i] <= 1.0f);
  }
  return 0;
}
