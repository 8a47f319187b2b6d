// The hour tables and series the model state holds (model/model_state.h):
// their sizes and how a table is laid out. Every value is single precision.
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

// Hours first..last of a record: a block of it, or the whole (1..HourCount).
// Empty when last < first.
struct HourSpan {
  int first;
  int last;
};

// Rows (hours) by ClassCount columns (exposure classes), both counted from
// 1: table[i][c]. Rows are stored one after the other, six floats each, so a
// pass over hours in order walks memory in order. A table owns no cells: it
// shows rows first..last of memory its owner holds (the model state, or a
// test), a whole record or a block of it, and only those rows may be
// touched.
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

  // From now on the table shows `rows` rows from `first` on, row `first` at
  // `cells` (rows * ClassCount floats, which the caller keeps).
  void Show(float* cells, int first, int rows) {
    cells_ = cells;
    first_ = first;
    last_ = first + rows - 1;
  }
  bool HasCells() const { return cells_ != nullptr; }
  int FirstRow() const { return first_; }
  int LastRow() const { return last_; }

  Row operator[](int i) { return Row(RowData(i)); }
  ConstRow operator[](int i) const { return ConstRow(RowData(i)); }
  // The six values of row i, class 1 first.
  float* RowData(int i) { return cells_ + Offset(i); }
  const float* RowData(int i) const { return cells_ + Offset(i); }

  // The cells of a table of all MaxHours rows.
  static constexpr std::size_t kCells = static_cast<std::size_t>(MaxHours) * ClassCount;

 private:
  std::size_t Offset(int i) const {
    assert(cells_ != nullptr);
    assert(i >= first_ && i <= last_);
    return static_cast<std::size_t>(i - first_) * ClassCount;
  }
  float* cells_ = nullptr;
  int first_ = 1;
  int last_ = 0;
};

}  // namespace varno

#endif  // VARNO_MODEL_HOUR_TABLES_H_
