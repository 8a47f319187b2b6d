// A multi-resolution summary of a column of values: for every block of
// kLeafSize values, and for every pair, quad, ... of such blocks, where the
// smallest and the largest value sit. Built once in one pass; afterwards the
// extremes of any index range cost O(kLeafSize + log n) instead of O(n).
#ifndef VARNO_PLOT_MIN_MAX_SUMMARY_H_
#define VARNO_PLOT_MIN_MAX_SUMMARY_H_

#include <cstddef>
#include <vector>

namespace varno {

// The indices of the smallest and the largest value of a range; among equal
// values the earliest index wins.
struct Extremes {
  std::size_t min;
  std::size_t max;
};

class MinMaxSummary {
 public:
  static constexpr std::size_t kLeafSize = 64;

  // Summarises values[0 .. count); the values must outlive the summary's
  // use and stay unchanged (Query reads them again).
  void Build(const double* values, std::size_t count);

  // Extremes of values[first .. last), first < last <= count. `values` must be
  // the array the summary was built from.
  Extremes Query(const double* values, std::size_t first, std::size_t last) const;

  std::size_t Count() const { return count_; }

 private:
  std::size_t count_ = 0;
  // levels_[0][b]: extremes of leaf block b; levels_[k + 1][b] combines
  // levels_[k][2b] and levels_[k][2b + 1].
  std::vector<std::vector<Extremes>> levels_;
};

}  // namespace varno

#endif  // VARNO_PLOT_MIN_MAX_SUMMARY_H_
