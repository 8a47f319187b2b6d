#include "plot/min_max_summary.h"

#include <algorithm>
#include <cassert>

namespace varno {

namespace {

// Folds index i into e: a smaller (larger) value, or an equal one at an
// earlier index, takes the place of the minimum (maximum).
void Fold(const double* v, Extremes& e, std::size_t i) {
  if (v[i] < v[e.min] || (v[i] == v[e.min] && i < e.min)) e.min = i;
  if (v[i] > v[e.max] || (v[i] == v[e.max] && i < e.max)) e.max = i;
}

void Fold(const double* v, Extremes& e, const Extremes& other) {
  Fold(v, e, other.min);
  Fold(v, e, other.max);
}

// Extremes of a plain scan over [first, last), first < last.
Extremes Scan(const double* v, std::size_t first, std::size_t last) {
  Extremes e{first, first};
  double lo = v[first];
  double hi = v[first];
  for (std::size_t i = first + 1; i < last; ++i) {
    // Strict comparisons keep the earliest of equal values.
    if (v[i] < lo) {
      lo = v[i];
      e.min = i;
    }
    if (v[i] > hi) {
      hi = v[i];
      e.max = i;
    }
  }
  return e;
}

}  // namespace

void MinMaxSummary::Build(const double* values, std::size_t count) {
  count_ = count;
  levels_.clear();
  const std::size_t leaves = count / kLeafSize;  // whole leaf blocks only
  if (leaves == 0) return;
  std::vector<Extremes> level(leaves);
  for (std::size_t b = 0; b < leaves; ++b) {
    level[b] = Scan(values, b * kLeafSize, (b + 1) * kLeafSize);
  }
  levels_.push_back(std::move(level));
  while (levels_.back().size() > 1) {
    const std::vector<Extremes>& below = levels_.back();
    std::vector<Extremes> above(below.size() / 2);
    for (std::size_t b = 0; b < above.size(); ++b) {
      Extremes e = below[2 * b];
      Fold(values, e, below[2 * b + 1]);
      above[b] = e;
    }
    levels_.push_back(std::move(above));
  }
}

Extremes MinMaxSummary::Query(const double* values, std::size_t first, std::size_t last) const {
  assert(first < last && last <= count_);
  // Values before the first whole leaf block and after the last one are
  // scanned; the whole blocks between are combined level by level, the way
  // a bottom-up segment tree answers a range query.
  const std::size_t head_end = std::min(last, (first + kLeafSize - 1) / kLeafSize * kLeafSize);
  Extremes e = Scan(values, first, std::max(head_end, first + 1));
  if (head_end >= last) return e;
  const std::size_t tail_begin = std::max(head_end, last / kLeafSize * kLeafSize);
  std::size_t lo = head_end / kLeafSize;
  std::size_t hi = tail_begin / kLeafSize;
  for (std::size_t k = 0; lo < hi && k < levels_.size(); ++k) {
    const std::vector<Extremes>& level = levels_[k];
    if (lo & 1) Fold(values, e, level[lo++]);
    if (hi & 1) Fold(values, e, level[--hi]);
    lo /= 2;
    hi /= 2;
  }
  if (tail_begin < last) Fold(values, e, Scan(values, tail_begin, last));
  return e;
}

}  // namespace varno
