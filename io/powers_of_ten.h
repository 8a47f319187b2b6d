// Powers of ten as x87 extended values (base/extended.h) and the three-factor
// rule by which both the number reader and the real-field writer apply them.
#ifndef VARNO_IO_POWERS_OF_TEN_H_
#define VARNO_IO_POWERS_OF_TEN_H_

#include <cmath>
#include <cstdint>

#include "base/extended.h"

namespace varno {

extern const Extended kTenPow1[32];    // 10^0 .. 10^31
extern const Extended kTenPow32[16];   // 10^(32k), k = 0..15
extern const Extended kTenPow512[10];  // 10^(512k), k = 0..9

// value x 10^p for 0 <= p < 5120, or value / 10^p for negative p with
// -p < 5120: up to three rounded factors, 10^(p mod 32), then
// 10^(32((p/32) mod 16)), then 10^(512(p/512)); a factor of 1 is skipped.
inline Extended ScaleByPowerOfTen(Extended value, std::int64_t power) {
  const auto p = static_cast<std::uint32_t>(power < 0 ? -power : power);
  const std::uint32_t low = p % 32;
  const std::uint32_t middle = (p / 32) % 16;
  const std::uint32_t high = p / 512;
  if (power > 0) {
    if (low != 0) value *= kTenPow1[low];
    if (middle != 0) value *= kTenPow32[middle];
    if (high != 0) value *= kTenPow512[high];
  } else {
    if (low != 0) value /= kTenPow1[low];
    if (middle != 0) value /= kTenPow32[middle];
    if (high != 0) value /= kTenPow512[high];
  }
  return value;
}

// value / 10^power by the same rule: for a positive power divides by the
// factors, for a negative one multiplies (the real-field writer's scaling).
inline Extended DivideByPowerOfTen(Extended value, int power) {
  return ScaleByPowerOfTen(value, -static_cast<std::int64_t>(power));
}

}  // namespace varno

#endif  // VARNO_IO_POWERS_OF_TEN_H_
