#include "plot/readout.h"

#include <algorithm>
#include <cmath>

namespace varno {

bool ReadoutPoints(const ValueColumn& xs, double x_lo, double x_hi, double columns, double x,
                   PointSpan& out) {
  const double column_width = (x_hi - x_lo) / columns;
  if (xs.empty() || !(columns >= 1) || !(column_width > 0) || !std::isfinite(x)) return false;
  const double column = std::clamp(std::floor((x - x_lo) / column_width), 0.0, columns - 1);
  const double left = x_lo + column * column_width;
  const std::size_t n = xs.size();
  const std::size_t a = xs.LowerBound(0, n, left);
  // The last column ends at x_hi and holds it: the last hour of the full
  // view is read there.
  const std::size_t b =
      column + 1 < columns ? xs.LowerBound(a, n, left + column_width) : xs.UpperBound(a, n, x_hi);
  if (b - a >= 2) {
    out = {a, b - 1};
    return true;
  }
  // The nearest point; of two equally near, the earlier.
  std::size_t at = xs.LowerBound(0, n, x);
  if (at == n || (at != 0 && x - xs[at - 1] <= xs[at] - x)) --at;
  out = {at, at};
  return true;
}

bool PointsBetween(const ValueColumn& xs, double x_first, double x_last, PointSpan& out) {
  const std::size_t a = xs.LowerBound(0, xs.size(), x_first);
  const std::size_t b = xs.UpperBound(a, xs.size(), x_last);
  if (a == b) return false;
  out = {a, b - 1};
  return true;
}

int ReadoutDecimals(double value) {
  const double magnitude = std::fabs(value);
  if (!(magnitude < 0.01) || magnitude == 0) return 3;
  // The exponent of the first significant digit, once rounded to three
  // digits: 0.0099996 prints as 0.0100, one decimal fewer than 0.0099.
  int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
  if (std::round(magnitude / std::pow(10.0, exponent - 2)) >= 1000) ++exponent;
  if (exponent >= -2) return 3;
  if (exponent < -6) return -1;
  return 2 - exponent;
}

}  // namespace varno
