#include "plot/readout.h"

#include <algorithm>
#include <cmath>

namespace varno {

bool ReadoutPoints(const std::vector<double>& xs, double x_lo, double column_width, double x,
                   PointSpan& out) {
  if (xs.empty() || !(column_width > 0) || !std::isfinite(x)) return false;
  const double column = std::floor((x - x_lo) / column_width);
  const double left = x_lo + column * column_width;
  const auto begin = xs.begin();
  const auto a = std::lower_bound(begin, xs.end(), left);
  const auto b = std::lower_bound(a, xs.end(), left + column_width);
  if (b - a >= 2) {
    out = {static_cast<std::size_t>(a - begin), static_cast<std::size_t>(b - begin) - 1};
    return true;
  }
  // The nearest point; of two equally near, the earlier.
  auto at = std::lower_bound(begin, xs.end(), x);
  if (at == xs.end() || (at != begin && x - *(at - 1) <= *at - x)) --at;
  const auto index = static_cast<std::size_t>(at - begin);
  out = {index, index};
  return true;
}

bool PointsBetween(const std::vector<double>& xs, double x_first, double x_last, PointSpan& out) {
  const auto a = std::lower_bound(xs.begin(), xs.end(), x_first);
  const auto b = std::upper_bound(a, xs.end(), x_last);
  if (a == b) return false;
  out = {static_cast<std::size_t>(a - xs.begin()), static_cast<std::size_t>(b - xs.begin()) - 1};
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
