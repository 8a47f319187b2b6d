#include "plot/axis_label_values.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace varno {

namespace {

// Room between neighbouring labels: three quarters of a label, and at least
// 4 px. The chart's layout shortens labels to "..." well before they touch.
double Spacing(double extent) { return std::max(4.0, 0.75 * extent); }

// More multiples than any axis has room for: a guard, never reached while the
// step keeps at least 8 px between labels.
constexpr double kMostMultiples = 1 << 20;

// The powers of ten a double holds exactly: 10^0 to 10^22.
constexpr int kExactPowers = 23;
constexpr double kPowersOfTen[kExactPowers] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                               1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                               1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// 10^k as a double, from exactly held powers and basic operations only, so
// that every front end and every C library gives the same bits (pow and
// log10 are not correctly rounded everywhere). For |k| <= 22 it is the double
// nearest to 10^k: exact for k >= 0, and for k < 0 the quotient 1 / 10^-k,
// rounded once. Further out it is a product rounded at each step, which no
// axis of the chart comes near.
double PowerOfTen(int k) {
  if (k < 0) return 1.0 / PowerOfTen(-k);
  if (k < kExactPowers) return kPowersOfTen[k];
  double power = kPowersOfTen[kExactPowers - 1];
  for (int n = kExactPowers - 1; n < k; ++n) power *= 10;
  return power;
}

// The largest k with PowerOfTen(k) <= x, for a positive finite x: the
// exponent of x's leading decimal digit.
int DecimalExponent(double x) {
  // 10^-324 is below every positive double and 10^309 above every finite one.
  constexpr int kLowest = -324;
  constexpr int kHighest = 308;
  int k = 0;
  while (k > kLowest && PowerOfTen(k) > x) --k;
  while (k < kHighest && PowerOfTen(k + 1) <= x) ++k;
  return k;
}

// The smallest step of the form {1, 2, 5} x 10^k that is >= `at_least`.
double NiceStepAtLeast(double at_least) {
  int k = DecimalExponent(at_least);
  for (;;) {
    const double power = PowerOfTen(k);
    for (const double factor : {1.0, 2.0, 5.0}) {
      // The small tolerance keeps a value a rounding above a nice step on it.
      if (factor * power >= at_least * (1 - 1e-12)) return factor * power;
    }
    ++k;
  }
}

// The step after `step` in the 1, 2, 5, 10, ... row.
double NextStep(double step) {
  const int k = DecimalExponent(step);
  const double power = PowerOfTen(k);
  const double factor = step / power;
  if (factor < 1.5) return 2 * power;
  if (factor < 3.5) return 5 * power;
  return PowerOfTen(k + 1);
}

// The multiples of `step` within [lo, hi]. They are counted with an
// integer: from 2^53 on, adding one to a double multiplier changes nothing.
// The caller keeps step at two spacings of the doubles at the range's ends
// or more, so the multipliers stay below 2^53 and every one is exact.
std::vector<double> Multiples(double lo, double hi, double step) {
  std::vector<double> values;
  const double first = std::ceil(lo / step - 1e-9);
  const double last = std::floor(hi / step + 1e-9);
  if (!(first <= last) || !(last - first < kMostMultiples)) return values;
  const auto count = static_cast<std::int64_t>(last - first) + 1;
  values.reserve(static_cast<std::size_t>(count));
  for (std::int64_t n = 0; n < count; ++n) {
    const double k = first + static_cast<double>(n);
    double v = k * step;
    if (k == 0) v = 0;  // no "-0"
    values.push_back(std::clamp(v, lo, hi));
  }
  return values;
}

// Twice the spacing of the doubles at the larger magnitude of lo and hi: no
// label step is finer, or neighbouring labels would fall on the same double.
double Resolution(double lo, double hi) {
  const double largest = std::max(std::fabs(lo), std::fabs(hi));
  return 2 * (std::nextafter(largest, HUGE_VAL) - largest);
}

}  // namespace

std::vector<double> AxisLabelValues(double lo, double hi, double length, double min_step,
                                    const std::function<double(double)>& extent) {
  if (!(lo <= hi) || !(length > 0) || !std::isfinite(lo) || !std::isfinite(hi)) return {};
  if (lo == hi) return {lo};
  // No label is smaller than 8 px, so no axis can hold more than length/8 of
  // them; start from the step that allows that many.
  const double floor_step =
      std::max({min_step, kFinestLabelStep, (hi - lo) / (length / 8.0), Resolution(lo, hi)});
  for (double step = NiceStepAtLeast(floor_step);; step = NextStep(step)) {
    std::vector<double> values = Multiples(lo, hi, step);
    double widest = 0;
    for (const double v : values) widest = std::max(widest, extent(v));
    // Neighbouring labels are step/(hi-lo)*length pixels apart.
    const double gap = step / (hi - lo) * length;
    if (values.size() <= 1 || gap >= widest + Spacing(widest)) return values;
  }
}

}  // namespace varno
