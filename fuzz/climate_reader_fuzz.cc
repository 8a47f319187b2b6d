// The climate reader against the plain reading of its rules
// (tests/testing/reference_climate.h): arbitrary bytes, fed to the
// streaming parser in blocks of random sizes, must give the same records,
// the same values bit for bit, and the same failure (message and record
// number) as the reference reading the whole text at once.
//
// Input: byte 0 picks the decimal separator (full stop, comma, or the
// two-byte U+066B) and, with byte 1, seeds the block sizes; the rest is the
// file.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/errors.h"
#include "fuzz/fuzz_check.h"
#include "io/climate_reader.h"
#include "model/hour_tables.h"
#include "model/model_state.h"
#include "tests/testing/reference_climate.h"

namespace {

using varno::fuzzing::Check;
using varno::fuzzing::PickSeparator;

bool SameBits(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const auto separator = PickSeparator(data[0]);
  // Block sizes from a small generator seeded by the first two bytes: one
  // byte at a time, a few, or up to a few hundred.
  std::uint32_t state = (std::uint32_t{data[0]} << 8 | data[1]) * 2654435761u + 1;
  const auto next_block = [&state, shape = data[1] % 3]() -> std::size_t {
    state = state * 1664525u + 1013904223u;
    const std::uint32_t r = state >> 8;
    return shape == 0 ? 1 : shape == 1 ? 1 + r % 7 : 1 + r % 300;
  };
  const std::string bytes(reinterpret_cast<const char*>(data + 2), size - 2);

  const varno::testing::ReferenceOutcome expected = varno::testing::ReferenceRead(bytes, separator);

  // A new state for each input (the reader needs no tables).
  varno::ModelState model;
  std::string message;
  int hour = 0;
  try {
    varno::ClimateParser parser(model.Temperature, model.RelHumidity, model.HourCount, separator);
    bool more = true;
    std::size_t at = 0;
    while (more && at < bytes.size()) {
      const std::size_t block = std::min(next_block(), bytes.size() - at);
      more = parser.Feed(bytes.data() + at, block);
      at += block;
    }
    if (more) {
      parser.Finish();
    } else {
      // After the end-of-data mark nothing more is looked at: the rest of
      // the text, fed anyway, changes nothing (checked below).
      Check(!parser.Feed(bytes.data(), bytes.size()));
    }
  } catch (const varno::Error& e) {
    message = e.Message();
    hour = e.Hour();
  }
  Check(message == expected.message);
  Check(hour == expected.hour);
  Check(model.HourCount == expected.hour_count);
  Check(model.Temperature.size() == expected.temperature.size());
  Check(model.RelHumidity.size() == expected.humidity.size());
  Check(std::equal(model.Temperature.begin(), model.Temperature.end(), expected.temperature.begin(),
                   SameBits));
  Check(std::equal(model.RelHumidity.begin(), model.RelHumidity.end(), expected.humidity.begin(),
                   SameBits));
  return 0;
}
