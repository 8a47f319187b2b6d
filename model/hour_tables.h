// The hour tables and series the model state holds (model/model_state.h):
// their sizes and how a table is laid out. Every value is single precision
// and every table starts as zeros; only rows 1 to HourCount are ever touched.
#ifndef VARNO_MODEL_HOUR_TABLES_H_
#define VARNO_MODEL_HOUR_TABLES_H_

#include <cassert>
#include <cstddef>
#include <vector>

namespace varno {

inline constexpr int MaxHours = 10000000;
inline constexpr int ClassCount = 6;

// Growable series of single-precision values indexed from 0; element i is
// hour i and element 0 holds 0 and is never read.
using HumoOutput = std::vector<float>;

// MaxHours rows (hours) by ClassCount columns (exposure classes), both
// counted from 1: table[i][c]. Rows are stored one after the other, six
// floats each, so a pass over hours in order walks memory in order. A table
// has no cells until its state has reserved them
// (ModelState::ReserveHourTables); it never reserves them itself.
class HourTable {
 public:
  template <class Cell>
  class RowOf {
   public:
    explicit RowOf(Cell* cells) : cells_(cells) {}
    Cell& operator[](int c) const {
      assert(c >= 1 && c <= ClassCount);
      return cells_[c - 1];
    }

   private:
    Cell* cells_;
  };
  using Row = RowOf<float>;
  using ConstRow = RowOf<const float>;

  HourTable() = default;
  HourTable(const HourTable&) = delete;
  HourTable& operator=(const HourTable&) = delete;

  Row operator[](int i) { return Row(RowData(i)); }
  ConstRow operator[](int i) const { return ConstRow(RowData(i)); }
  // The six values of row i, class 1 first.
  float* RowData(int i) { return cells_ + Offset(i); }
  const float* RowData(int i) const { return cells_ + Offset(i); }

  static constexpr std::size_t kCells = static_cast<std::size_t>(MaxHours) * ClassCount;

 private:
  friend class ModelState;
  std::size_t Offset(int i) const {
    assert(cells_ != nullptr);
    assert(i >= 1 && i <= MaxHours);
    return static_cast<std::size_t>(i - 1) * ClassCount;
  }
  float* cells_ = nullptr;  // kCells values, set by ModelState::ReserveHourTables
};

}  // namespace varno

#endif  // VARNO_MODEL_HOUR_TABLES_H_
