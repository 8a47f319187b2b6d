// The five stages block by block against each stage over the whole record in
// turn (tests/testing/stage_orders.h): on records the input shapes, with
// faults of every stage that a record can reach at any hours, both orders
// must give the same mould index and flags, or the same failing stage with
// the same fault and hour.
//
// Input: bytes 0-1 the hour count (up to three blocks and a part) and the
// steps in which the blocks learn of the hours, byte 2 the
// record (0: dry at 20 °C, else the synthetic climate of that seed), then
// edits of five bytes each: what (byte 0), at which hour (bytes 1-3), and a
// parameter (byte 4).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "base/fpu.h"
#include "fuzz/fuzz_check.h"
#include "model/iso_tables.h"
#include "model/model_state.h"
#include "tests/testing/stage_orders.h"

namespace {

using varno::ModelState;
using varno::fuzzing::Check;

constexpr int kMostHours = 3 * varno::kBlockHours + 300;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

void Edit(ModelState& s, std::uint8_t what, int hour, std::uint8_t parameter) {
  const auto at = static_cast<std::size_t>(hour);
  const int c = parameter % varno::ClassCount + 1;
  switch (what % 8) {
    case 0:  // ComputeCritHumidity fails here
      s.Temperature[at] = kNaN;
      return;
    case 1:  // ComputeHumidityRatio overflows here
      s.RelHumidity[at] = -3.4e38f;
      return;
    case 2:  // ComputeHumidityRatio's invalid operation
      s.RelHumidity[at] = kNaN;
      return;
    case 3:  // AccumulateWetHours overflows here in classes c..6
      if (hour >= 172) varno::testing::OverflowingDeclineAt(s, hour, c);
      return;
    case 4:  // a wet spell of classes c..6
      varno::testing::WetHoursFrom(s, hour, std::min(s.HourCount, hour + parameter / 8), c);
      return;
    case 5:
      s.Temperature[at] = static_cast<float>(parameter - 128) * 0.9f;
      return;
    case 6:
      s.RelHumidity[at] = static_cast<float>(parameter) / 255;
      return;
    default:  // ComputeMouldIndex fails at hour 1
      s.ClassHours[c] = 0;
      return;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const int hours = (data[0] | data[1] << 8) % (kMostHours + 1);
  ModelState state;
  varno::InitTables(state.IsoTemp, state.IsoHumidity, state.ClassHours);
  if (data[2] == 0) {
    varno::testing::PlainRecord(state, hours);
  } else {
    varno::testing::SyntheticRecord(state, hours, data[2]);
  }
  for (std::size_t at = 3; at + 5 <= size && hours > 0; at += 5) {
    const unsigned where =
        data[at + 1] | unsigned{data[at + 2]} << 8 | unsigned{data[at + 3]} << 16;
    Edit(state, data[at], 1 + static_cast<int>(where % static_cast<unsigned>(hours)), data[at + 4]);
  }
  const varno::testing::StagesOutcome expected = varno::testing::RunWholeRecordOrder(state);
  // The record known in steps as the reader would give it (byte 1 picks
  // how long), or all at once.
  const int step = data[1] % 4 == 0 ? 0 : 1 + (data[0] | data[1] << 8) % 7000;
  const varno::testing::StagesOutcome blocks = varno::testing::RunBlockOrder(state, step);
  Check(SameOutcome(blocks, expected));
  return 0;
}
