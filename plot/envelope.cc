/*
 * Picks, per pixel column of [x_lo, x_hi], the indices of the lowest and highest y. Binary
 * searches on xs bound each column and the summary finds its extremes, so the work grows with the
 * columns rather than the points.
 */
#include "plot/envelope.h"

#include <algorithm>

namespace varno {

std::vector<std::size_t> EnvelopeIndices(const ValueColumn& xs, const ValueColumn& ys,
                                         const MinMaxSummary& summary, double x_lo, double x_hi,
                                         int columns) {
  std::vector<std::size_t> out;
  const std::size_t n = std::min(xs.size(), ys.size());
  if (n == 0 || columns <= 0 || !(x_lo <= x_hi)) return out;
  const std::size_t first = xs.LowerBound(0, n, x_lo);
  const std::size_t last = xs.UpperBound(0, n, x_hi);
  out.reserve(4 * static_cast<std::size_t>(columns) + 2);

  auto push = [&out](std::size_t i) {
    // Keeps the indices ascending and unique, so a column whose minimum and maximum are the same
    // point adds it once.
    if (out.empty() || out.back() < i) out.push_back(i);
  };
  if (first > 0) push(first - 1);

  const double width = (x_hi - x_lo) / columns;
  std::size_t a = first;
  for (int k = 0; k < columns && a < last; ++k) {
    // Column k holds the points with x below its right boundary; the last
    // column takes the rest, x_hi included.
    std::size_t b = last;
    if (k + 1 < columns && width > 0) {
      const double right = x_lo + (k + 1) * width;
      b = xs.LowerBound(a, last, right);
    }
    // An empty column adds nothing and leaves a where it is for the next column.
    if (b == a) continue;
    const Extremes e = summary.Query(ys, a, b);
    push(std::min(e.min, e.max));
    push(std::max(e.min, e.max));
    a = b;
  }
  if (last < n) push(last);
  return out;
}

}  // namespace varno
