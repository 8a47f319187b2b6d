#include "plot/envelope.h"

#include <algorithm>

namespace varno {

std::vector<std::size_t> EnvelopeIndices(const std::vector<double>& xs,
                                         const std::vector<double>& ys,
                                         const MinMaxSummary& summary, double x_lo, double x_hi,
                                         int columns) {
  std::vector<std::size_t> out;
  const std::size_t n = std::min(xs.size(), ys.size());
  if (n == 0 || columns <= 0 || !(x_lo <= x_hi)) return out;
  const auto begin = xs.begin();
  const auto end = begin + static_cast<std::ptrdiff_t>(n);
  const std::size_t first = static_cast<std::size_t>(std::lower_bound(begin, end, x_lo) - begin);
  const std::size_t last = static_cast<std::size_t>(std::upper_bound(begin, end, x_hi) - begin);
  out.reserve(4 * static_cast<std::size_t>(columns) + 2);

  auto push = [&out](std::size_t i) {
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
      b = static_cast<std::size_t>(std::lower_bound(begin + static_cast<std::ptrdiff_t>(a),
                                                    begin + static_cast<std::ptrdiff_t>(last),
                                                    right) -
                                   begin);
    }
    if (b == a) continue;
    const Extremes e = summary.Query(ys.data(), a, b);
    push(std::min(e.min, e.max));
    push(std::max(e.min, e.max));
    a = b;
  }
  if (last < n) push(last);
  return out;
}

}  // namespace varno
