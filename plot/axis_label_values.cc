#include "plot/axis_label_values.h"

#include <algorithm>
#include <cmath>

namespace varno {

namespace {

// Room between neighbouring labels: three quarters of a label, and at least
// 4 px. The chart's layout shortens labels to "..." well before they touch.
double Spacing(double extent) { return std::max(4.0, 0.75 * extent); }

// The smallest step of the form {1, 2, 5} x 10^k that is >= `at_least`.
double NiceStepAtLeast(double at_least) {
  double power = std::pow(10.0, std::floor(std::log10(at_least)));
  for (;;) {
    for (const double factor : {1.0, 2.0, 5.0}) {
      // The small tolerance keeps 0.1 from becoming 0.2 when log10 rounds.
      if (factor * power >= at_least * (1 - 1e-12)) return factor * power;
    }
    power *= 10;
  }
}

// The step after `step` in the 1, 2, 5, 10, ... row.
double NextStep(double step) {
  const double power = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
  const double factor = step / power;
  if (factor < 1.5) return 2 * power;
  if (factor < 3.5) return 5 * power;
  return 10 * power;
}

std::vector<double> Multiples(double lo, double hi, double step) {
  std::vector<double> values;
  const double first = std::ceil(lo / step - 1e-9);
  const double last = std::floor(hi / step + 1e-9);
  for (double k = first; k <= last; ++k) {
    double v = k * step;
    if (k == 0) v = 0;  // no "-0"
    values.push_back(std::clamp(v, lo, hi));
  }
  return values;
}

}  // namespace

std::vector<double> AxisLabelValues(double lo, double hi, double length, double min_step,
                                    const std::function<double(double)>& extent) {
  if (!(lo <= hi) || !(length > 0) || !std::isfinite(lo) || !std::isfinite(hi)) return {};
  if (lo == hi) return {lo};
  // No label is smaller than 8 px, so no axis can hold more than length/8 of
  // them; start from the step that allows that many.
  const double floor_step = std::max({min_step, kFinestLabelStep, (hi - lo) / (length / 8.0)});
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
