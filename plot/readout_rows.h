// What the read-out says for the pointer at one place across the plot. The
// hours come from the first shown series with points (plot/readout.h: the
// hour nearest to the pointer, or the hours of its pixel column); every
// shown series then gives a row over the same hours: its value at a single
// hour, "min – max" over several ("min" alone when both print alike), "–"
// when it has no point there. The cursor line stands in the middle of the
// hours, kept inside the plot. How a number prints is the caller's (the
// window's locale): the formats hand back UTF-8 text.
#ifndef VARNO_PLOT_READOUT_ROWS_H_
#define VARNO_PLOT_READOUT_ROWS_H_

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "plot/min_max_summary.h"
#include "plot/value_column.h"

namespace varno {

// A series as the read-out reads it.
struct ReadoutSeries {
  bool shown;      // taking part and not hidden: it gets a row
  ValueColumn xs;  // ascending
  ValueColumn ys;
  // Where the smallest and the largest Y of points first..last lie (both
  // included); asked only for spans of two points or more.
  std::function<Extremes(std::size_t first, std::size_t last)> extremes;
};

// The plot across, and the pointer on it.
struct ReadoutPlace {
  double plot_left;   // pixels
  double plot_width;  // pixels, above zero
  double columns;     // the device's pixel columns across the plot, at least 1
  double x_lo, x_hi;  // the time axis' range
  double pointer_x;   // pixels
};

// How an hour (as the time axis prints it) and a value read.
struct ReadoutFormats {
  std::function<std::string(double)> hour;
  std::function<std::string(double)> value;
};

struct ReadoutRow {
  std::size_t series;  // index into the series given
  std::string value;
};

struct ReadoutRows {
  std::string header;              // "Hour 1,234" or "Hours 1,201 – 1,260"
  std::vector<ReadoutRow> rows;    // the shown series, in their order
  double cursor_x;                 // pixels
  double x_first = 0, x_last = 0;  // the hours named (equal for one)
};

// The read-out for `place`; false (and `out` untouched) when there is none:
// no shown series has points, or the time axis has no span.
bool AssembleReadout(std::span<const ReadoutSeries> series, const ReadoutPlace& place,
                     const ReadoutFormats& formats, ReadoutRows& out);

}  // namespace varno

#endif  // VARNO_PLOT_READOUT_ROWS_H_
