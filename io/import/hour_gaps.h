// The gaps of an hourly series and their filling: a gap is a run of hours
// without a value between hours with values. Runs of up to kLongestFilledGap
// hours are filled by linear interpolation between the hours on either side:
// with a before and b after a gap of n hours, its k-th hour is
// a + (b - a) * k / (n + 1).
#ifndef VARNO_IO_IMPORT_HOUR_GAPS_H_
#define VARNO_IO_IMPORT_HOUR_GAPS_H_

#include <cstddef>
#include <vector>

namespace varno {

inline constexpr std::size_t kLongestFilledGap = 6;

struct GapRun {
  std::size_t first = 0;  // its first hour's index
  std::size_t count = 0;  // its hours
};

// The gaps of `present` between its first and last hour with a value.
std::vector<GapRun> FindGaps(const std::vector<char>& present);

// Fills `run` of `values` from its neighbours.
// REQUIRES: the hours before and after the run have values.
void FillGap(std::vector<double>& values, const GapRun& run);

}  // namespace varno

#endif  // VARNO_IO_IMPORT_HOUR_GAPS_H_
