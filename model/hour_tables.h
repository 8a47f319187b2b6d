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

void ReserveHourTables();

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

  Row operator[](int i) { return Row(RowData(i)); }
  // The six values of row i, class 1 first.
  float* RowData(int i) {
    assert(i >= 1 && i <= MaxHours);
    return Cells() + static_cast<std::size_t>(i - 1) * ClassCount;
  }

  static constexpr std::size_t kCells = static_cast<std::size_t>(MaxHours) * ClassCount;

 private:
  friend void ReserveHourTables();
  friend void SizeHourTables(int rows);
  float* Cells() {
    if (cells_ == nullptr) [[unlikely]]
      ReserveHourTables();
    return cells_;
  }
  float* cells_ = nullptr;  // kCells values, from ReserveHourTables
};

// Reserves the six tables at once, MaxHours x ClassCount zeros each (1.44 GB
// of address space, whose pages cost nothing until a row is written), in
// small pages: touching a row commits 4 KiB, not 2 MiB. Raises
// std::bad_alloc when the system refuses the address space (a ulimit -v,
// strict overcommit). Does nothing once they are reserved; they are never
// released. RunPipeline calls it before any stage, so the program reports a
// refusal like any other start-up failure; a table used before that (in a
// test or a benchmark) is reserved on first use.
void ReserveHourTables();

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
