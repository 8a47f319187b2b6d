/*
 * Answers the chart controller's questions from the series the source hands over when asked: the
 * overall extents, the Y range over an X range, and the hours the cursor may visit. Hidden series
 * and series without points are skipped throughout.
 */
#include "plot/series_chart_data.h"

#include <algorithm>

#include "plot/readout.h"

namespace varno {

namespace {

// The smallest and the largest Y of points first..last (both included).
ViewRange ValuesOf(const ReadoutSeries& s, std::size_t first, std::size_t last) {
  // A single point is its own minimum and maximum, so the extremes callback is asked only for two
  // points or more.
  if (first == last) return {s.ys[first], s.ys[first]};
  const Extremes e = s.extremes(first, last);
  return {s.ys[e.min], s.ys[e.max]};
}

}  // namespace

DataExtents SeriesChartData::Extents() const {
  DataExtents extents;
  for (const ReadoutSeries& s : series_()) {
    if (!s.shown || s.xs.size() == 0) continue;
    const std::size_t last = s.xs.size() - 1;
    extents.Add({s.xs[0], s.xs[last]}, ValuesOf(s, 0, last));
  }
  return extents;
}

bool SeriesChartData::ValuesBetween(const ViewRange& x, ViewRange& y) const {
  DataExtents extents;
  for (const ReadoutSeries& s : series_()) {
    PointSpan span;
    if (!s.shown || !PointsBetween(s.xs, x.lo, x.hi, span)) continue;
    // The asked X range, not the series' own, is added as the X side; only the Y side is read
    // back.
    extents.Add(x, ValuesOf(s, span.first, span.last));
  }
  if (extents.Empty()) return false;
  y = extents.Y();
  return true;
}

bool SeriesChartData::CursorHours(ViewRange& hours) const {
  for (const ReadoutSeries& s : series_()) {
    if (!s.shown || s.xs.size() == 0) continue;
    // The first shown series with points sets the cursor's hours, just as it sets the read-out's
    // hours.
    hours = {s.xs[0], s.xs[s.xs.size() - 1]};
    return true;
  }
  return false;
}

}  // namespace varno
