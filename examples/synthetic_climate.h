// A synthetic hourly climate of a damp surface: a seasonal and a daily
// cycle, slow noise, humid spells of one to six days. Deterministic: the
// same seed always gives the same hours. Used for the bundled example and
// for benchmarks.
#ifndef VARNO_EXAMPLES_SYNTHETIC_CLIMATE_H_
#define VARNO_EXAMPLES_SYNTHETIC_CLIMATE_H_

#include <cmath>
#include <cstdint>

namespace varno {

class SyntheticClimate {
 public:
  struct Hour {
    double temperature;  // degrees Celsius
    double humidity;     // fraction, at most 1
  };

  explicit SyntheticClimate(std::uint64_t seed)
      : state_(seed * 2862933555777941757ULL + 3037000493ULL) {}

  // The next hour, starting at hour 0 of 1 January.
  Hour Next() {
    constexpr double kPi = 3.14159265358979323846;
    const auto h = static_cast<double>(hour_);
    const int hour_of_day = static_cast<int>(hour_ % 24);
    ++hour_;
    const double season = std::cos(2 * kPi * (h / 8760.0 - 0.55));
    const double daily = std::cos(2 * kPi * (hour_of_day - 15) / 24.0);
    noise_ = 0.9 * noise_ + 0.3 * (Uniform() - 0.5);
    const double temperature = 11.0 + 9.0 * season + 4.0 * daily + 2.0 * noise_;

    if (spell_left_ <= 0 && Uniform() < 0.004) {
      spell_left_ = 24 + 120 * Uniform();
      spell_level_ = 0.10 + 0.12 * Uniform();
    }
    double humidity = 0.78 + 0.06 * season - 0.05 * daily + 0.04 * noise_;
    if (spell_left_ > 0) {
      humidity += spell_level_;
      spell_left_ -= 1;
    }
    return {temperature, std::fmin(humidity, 1.0)};
  }

 private:
  // A 64-bit linear congruential generator, upper 53 bits.
  double Uniform() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state_ >> 11) * 0x1.0p-53;
  }

  std::uint64_t state_;
  std::uint64_t hour_ = 0;
  double noise_ = 0;
  double spell_left_ = 0;   // hours left in the current humid spell
  double spell_level_ = 0;  // extra humidity of the spell
};

}  // namespace varno

#endif  // VARNO_EXAMPLES_SYNTHETIC_CLIMATE_H_
