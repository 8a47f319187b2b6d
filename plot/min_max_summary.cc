#include "plot/min_max_summary.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>

namespace varno {

namespace {

// V is a column's accessor (const float*, StridedFloats, const double* or
// Steps): v[i] is value i. Floats are compared as floats, which orders them
// as their doubles would.

// Folds index i into e: a smaller (larger) value, or an equal one at an
// earlier index, takes the place of the minimum (maximum).
template <typename V>
void Fold(V v, Extremes& e, std::size_t i) {
  if (v[i] < v[e.min] || (v[i] == v[e.min] && i < e.min)) e.min = i;
  if (v[i] > v[e.max] || (v[i] == v[e.max] && i < e.max)) e.max = i;
}

template <typename V>
void Fold(V v, Extremes& e, const MinMaxSummary::Block& other) {
  Fold(v, e, other.min);
  Fold(v, e, other.max);
}

template <typename V>
void Fold(V v, Extremes& e, const Extremes& other) {
  Fold(v, e, other.min);
  Fold(v, e, other.max);
}

// Extremes of a plain scan over [first, last), first < last.
template <typename V>
Extremes Scan(V v, std::size_t first, std::size_t last) {
  Extremes e{first, first};
  auto lo = v[first];
  auto hi = v[first];
  for (std::size_t i = first + 1; i < last; ++i) {
    // Strict comparisons keep the earliest of equal values.
    const auto x = v[i];
    if (x < lo) {
      lo = x;
      e.min = i;
    }
    if (x > hi) {
      hi = x;
      e.max = i;
    }
  }
  return e;
}

MinMaxSummary::Block Narrow(const Extremes& e) {
  return {static_cast<std::uint32_t>(e.min), static_cast<std::uint32_t>(e.max)};
}

template <typename V>
void BuildLevels(V v, std::size_t leaves, std::vector<std::vector<MinMaxSummary::Block>>& levels) {
  constexpr std::size_t kLeaf = MinMaxSummary::kLeafSize;
  std::vector<MinMaxSummary::Block> level(leaves);
  for (std::size_t b = 0; b < leaves; ++b) level[b] = Narrow(Scan(v, b * kLeaf, (b + 1) * kLeaf));
  levels.push_back(std::move(level));
  while (levels.back().size() > 1) {
    const std::vector<MinMaxSummary::Block>& below = levels.back();
    std::vector<MinMaxSummary::Block> above(below.size() / 2);
    for (std::size_t b = 0; b < above.size(); ++b) {
      Extremes e{below[2 * b].min, below[2 * b].max};
      Fold(v, e, below[2 * b + 1]);
      above[b] = Narrow(e);
    }
    levels.push_back(std::move(above));
  }
}

template <typename V>
Extremes QueryLevels(V v, const std::vector<std::vector<MinMaxSummary::Block>>& levels,
                     std::size_t first, std::size_t last) {
  constexpr std::size_t kLeaf = MinMaxSummary::kLeafSize;
  // Values before the first whole leaf block and after the last one are
  // scanned; the whole blocks between are combined level by level, the way
  // a bottom-up segment tree answers a range query.
  const std::size_t head_end = std::min(last, (first + kLeaf - 1) / kLeaf * kLeaf);
  Extremes e = Scan(v, first, std::max(head_end, first + 1));
  if (head_end >= last) return e;
  const std::size_t tail_begin = std::max(head_end, last / kLeaf * kLeaf);
  std::size_t lo = head_end / kLeaf;
  std::size_t hi = tail_begin / kLeaf;
  for (std::size_t k = 0; lo < hi && k < levels.size(); ++k) {
    const std::vector<MinMaxSummary::Block>& level = levels[k];
    if (lo & 1) Fold(v, e, level[lo++]);
    if (hi & 1) Fold(v, e, level[--hi]);
    lo /= 2;
    hi /= 2;
  }
  if (tail_begin < last) Fold(v, e, Scan(v, tail_begin, last));
  return e;
}

}  // namespace

void MinMaxSummary::Build(const ValueColumn& values) {
  if (values.size() > kMaxCount) throw std::length_error("too many values to summarise");
  count_ = values.size();
  levels_.clear();
  const std::size_t leaves = count_ / kLeafSize;  // whole leaf blocks only
  if (leaves == 0) return;
  values.Visit([&](auto v) { BuildLevels(v, leaves, levels_); });
}

Extremes MinMaxSummary::Query(const ValueColumn& values, std::size_t first,
                              std::size_t last) const {
  assert(first < last && last <= count_ && values.size() == count_);
  return values.Visit([&](auto v) { return QueryLevels(v, levels_, first, last); });
}

std::size_t MinMaxSummary::Bytes() const {
  std::size_t bytes = levels_.capacity() * sizeof(levels_[0]);
  for (const auto& level : levels_) bytes += level.capacity() * sizeof(Block);
  return bytes;
}

}  // namespace varno
