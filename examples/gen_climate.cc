// Writes a synthetic hourly climate record in the layout varno reads: a
// time stamp, tab, air temperature in degrees Celsius, tab, relative
// humidity as a fraction, tab, CR LF.
//
//   gen_climate [hours] [seed] > Inputm.txt     (defaults: 17520 hours, 1)
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "examples/synthetic_climate.h"

namespace {

constexpr int kDaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

}  // namespace

int main(int argc, char** argv) {
  const long hours = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 17520;
  const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
  varno::SyntheticClimate climate(seed);
  int year = 2001, month = 0, day = 1;
  for (long h = 0; h < hours; ++h) {
    const int hour_of_day = static_cast<int>(h % 24);
    const auto [temperature, humidity] = climate.Next();
    std::printf("%04d-%02d-%02d %02d:00\t%.1f\t%.3f\t\r\n", year, month + 1, day, hour_of_day,
                temperature, humidity);
    if (hour_of_day == 23 && ++day > kDaysInMonth[month]) {
      day = 1;
      if (++month == 12) {
        month = 0;
        ++year;
      }
    }
  }
  return 0;
}
