// A multi-resolution summary of a column of values: for every block of
// kLeafSize values, and for every pair, quad, ... of such blocks, where the
// smallest and the largest value sit. Built once in one pass; afterwards the
// extremes of any index range cost O(kLeafSize + log n) instead of O(n).
// The values are read where they are (floats, doubles or consecutive
// values, see ValueColumn), never copied.
#ifndef VARNO_PLOT_MIN_MAX_SUMMARY_H_
#define VARNO_PLOT_MIN_MAX_SUMMARY_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "plot/value_column.h"

namespace varno {

// The indices of the smallest and the largest value of a range; among equal
// values the earliest index wins.
struct Extremes {
  std::size_t min;
  std::size_t max;
};

class MinMaxSummary {
 public:
  static constexpr std::size_t kLeafSize = 128;
  // Indices are held in 32 bits: at most this many values.
  static constexpr std::size_t kMaxCount = UINT32_MAX;

  // Summarises values[0 .. size()); the values must outlive the summary's
  // use and stay unchanged (Query reads them again). Raises
  // std::length_error beyond kMaxCount values.
  void Build(const ValueColumn& values);

  // Extremes of values[first .. last), first < last <= Count(). `values`
  // must be the column the summary was built from.
  Extremes Query(const ValueColumn& values, std::size_t first, std::size_t last) const;

  std::size_t Count() const { return count_; }
  // The bytes the summary holds (its levels), beside the values.
  std::size_t Bytes() const;

  // The extremes of a block, indices in 32 bits.
  struct Block {
    std::uint32_t min;
    std::uint32_t max;
  };

 private:
  std::size_t count_ = 0;
  // levels_[0][b]: extremes of leaf block b; levels_[k + 1][b] combines
  // levels_[k][2b] and levels_[k][2b + 1].
  std::vector<std::vector<Block>> levels_;
};

}  // namespace varno

#endif  // VARNO_PLOT_MIN_MAX_SUMMARY_H_
