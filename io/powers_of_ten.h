// Powers of ten as x87 extended values and the three-factor rule by which
// both the number reader and the real-field writer apply them.
#ifndef VARNO_IO_POWERS_OF_TEN_H_
#define VARNO_IO_POWERS_OF_TEN_H_

#include <cmath>
#include <cstdint>

namespace varno {

extern const long double kTenPow1[32];     // 10^0 .. 10^31
extern const long double kTenPow32[16];    // 10^(32k), k = 0..15
extern const long double kTenPow512[10];   // 10^(512k), k = 0..9

// value x 10^p for 0 <= p < 5120, or value / 10^p for negative p with
// -p < 5120: up to three rounded factors, 10^(p mod 32), then
// 10^(32((p/32) mod 16)), then 10^(512(p/512)); a factor of 1 is skipped.
inline long double ScaleByPowerOfTen(long double value, std::int64_t power) {
  const bool divide = power < 0;
  const auto p = static_cast<std::uint32_t>(divide ? -power : power);
  const long double factors[3] = {kTenPow1[p % 32], kTenPow32[(p / 32) % 16],
                                  kTenPow512[p / 512]};
  const bool skip[3] = {p % 32 == 0, (p / 32) % 16 == 0, p / 512 == 0};
  for (int k = 0; k < 3; ++k) {
    if (skip[k]) continue;
    if (divide) {
      value /= factors[k];
    } else {
      value *= factors[k];
    }
  }
  return value;
}

}  // namespace varno

#endif  // VARNO_IO_POWERS_OF_TEN_H_
