/*
 * Finds runs of absent hours that have a value on both sides and fills each by straight-line
 * interpolation between those two values.
 */
#include "io/import/hour_gaps.h"

namespace varno {

std::vector<GapRun> FindGaps(const std::vector<char>& present) {
  std::vector<GapRun> runs;
  std::size_t i = 0;
  while (i < present.size() && !present[i]) ++i;
  while (i < present.size()) {
    if (present[i]) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < present.size() && !present[end]) ++end;
    if (end == present.size()) break;  // after the last value: no gap
    runs.push_back({i, end - i});
    i = end;
  }
  return runs;
}

// With a = 10, b = 20 and a run of 4, the hours become 12, 14, 16 and 18.
void FillGap(std::vector<double>& values, const GapRun& run) {
  const double a = values[run.first - 1];
  const double b = values[run.first + run.count];
  const auto n = static_cast<double>(run.count);
  for (std::size_t k = 1; k <= run.count; ++k) {
    values[run.first + k - 1] = a + (b - a) * static_cast<double>(k) / (n + 1);
  }
}

}  // namespace varno
