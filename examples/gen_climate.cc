// Writes a synthetic hourly climate record in the layout varno reads: a
// time stamp, tab, air temperature in degrees Celsius, tab, relative
// humidity as a fraction, tab, CR LF. The climate is a damp surface: a
// seasonal and a daily cycle, humid spells of a few days and dry weeks.
// Deterministic: the same arguments always give the same bytes.
//
//   gen_climate [hours] [seed] > Inputm.txt     (defaults: 17520 hours, 1)
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// A small deterministic generator (64-bit LCG, upper bits).
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed * 2862933555777941757ULL + 3037000493ULL) {}
  double Uniform() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state_ >> 11) * 0x1.0p-53;
  }

 private:
  std::uint64_t state_;
};

constexpr int kDaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

}  // namespace

int main(int argc, char** argv) {
  const long hours = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 17520;
  const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
  Random random(seed);
  constexpr double kPi = 3.14159265358979323846;

  int year = 2001, month = 0, day = 1;
  double spell_left = 0;   // hours left in the current humid spell
  double spell_level = 0;  // extra humidity of the spell
  double noise = 0;
  std::string line;
  for (long h = 0; h < hours; ++h) {
    const int hour_of_day = static_cast<int>(h % 24);
    const double season = std::cos(2 * kPi * (static_cast<double>(h) / 8760.0 - 0.55));
    const double daily = std::cos(2 * kPi * (hour_of_day - 15) / 24.0);
    noise = 0.9 * noise + 0.3 * (random.Uniform() - 0.5);
    const double temperature = 11.0 + 9.0 * season + 4.0 * daily + 2.0 * noise;

    if (spell_left <= 0 && random.Uniform() < 0.004) {
      spell_left = 24 + 120 * random.Uniform();
      spell_level = 0.10 + 0.12 * random.Uniform();
    }
    double humidity = 0.78 + 0.06 * season - 0.05 * daily + 0.04 * noise;
    if (spell_left > 0) {
      humidity += spell_level;
      spell_left -= 1;
    }
    humidity = std::fmin(humidity, 1.0);

    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:00\t%.1f\t%.3f\t\r\n", year,
                  month + 1, day, hour_of_day, temperature, humidity);
    std::fputs(text, stdout);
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
