// The model unit's storage: the hour count, the two input series and the six
// hour tables that the pipeline stages share. Every value is single precision
// and every table starts as zeros; only rows 1 to HourCount are ever touched.
#ifndef VARNO_MODEL_HOUR_TABLES_H_
#define VARNO_MODEL_HOUR_TABLES_H_

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace varno {

inline constexpr int MaxHours = 10000000;
inline constexpr int ClassCount = 6;

// Growable series of single-precision values indexed from 0; element i is
// hour i and element 0 holds 0 and is never read.
using HumoOutput = std::vector<float>;

// MaxHours rows (hours) by ClassCount columns (exposure classes), both
// counted from 1: table[i][c]. Rows are stored one after the other, six
// floats each, so a pass over hours in order walks memory in order.
class HourTable {
 public:
  class Row {
   public:
    explicit Row(float* cells) : cells_(cells) {}
    float& operator[](int c) const {
      assert(c >= 1 && c <= ClassCount);
      return cells_[c - 1];
    }

   private:
    float* cells_;
  };

  Row operator[](int i) {
    assert(i >= 1 && i <= MaxHours);
    return Row(cells_ + static_cast<std::size_t>(i - 1) * ClassCount);
  }
  // The six values of row i, class 1 first.
  float* RowData(int i) {
    assert(i >= 1 && i <= MaxHours);
    return cells_ + static_cast<std::size_t>(i - 1) * ClassCount;
  }

 private:
  float cells_[static_cast<std::size_t>(MaxHours) * ClassCount];
};

extern std::int32_t HourCount;
extern HumoOutput Temperature;  // degrees Celsius
extern HumoOutput RelHumidity;  // fraction, at most 1

// In the order the model unit declares them.
extern HourTable HumidityRatio;
extern HourTable CritHumidity;
extern HourTable DryHours;
extern HourTable WetHours;
extern HourTable DeclineFactor;
extern HourTable MouldIndex;

// DeclineApplied[c], c = 1..6 (element 0 unused): the decline of the current
// dry spell of class c has been applied.
extern bool DeclineApplied[ClassCount + 1];

}  // namespace varno

#endif  // VARNO_MODEL_HOUR_TABLES_H_
