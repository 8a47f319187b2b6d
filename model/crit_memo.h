// The six critical humidities of recently met temperatures, kept by one
// computation for its own record (ModelState::CritMemory): a climate record
// has a few thousand distinct temperatures (0.1 °C steps), so most hours copy
// their row from here instead of interpolating again.
#ifndef VARNO_MODEL_CRIT_MEMO_H_
#define VARNO_MODEL_CRIT_MEMO_H_

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "model/hour_tables.h"

namespace varno {

// Keyed by the bits of the temperature, direct-mapped. The entries hold
// exactly what the interpolation gave in the isopleths of the state that
// owns the memo, so no value changes; ComputeCritHumidity empties it at a
// record's hour 1. Holds no memory of its own beyond its slots.
class CritMemo {
 public:
  CritMemo() { Clear(); }
  void Clear() { std::fill(std::begin(key_), std::end(key_), kEmpty); }

  // The slot of `bits`: its six values if it holds them, else null.
  const float* Find(std::uint32_t bits) const {
    const std::uint32_t slot = Slot(bits);
    return key_[slot] == bits ? values_[slot] : nullptr;
  }
  void Put(std::uint32_t bits, const float* values) {
    const std::uint32_t slot = Slot(bits);
    key_[slot] = bits;
    std::copy(values, values + ClassCount, values_[slot]);
  }

 private:
  static constexpr int kSlotBits = 12;
  // A NaN: the stage never looks one up.
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;

  static std::uint32_t Slot(std::uint32_t bits) {
    return (bits * 0x9E3779B1u) >> (32 - kSlotBits);  // Fibonacci hashing
  }

  std::uint32_t key_[1 << kSlotBits];
  float values_[1 << kSlotBits][ClassCount];
};

}  // namespace varno

#endif  // VARNO_MODEL_CRIT_MEMO_H_
