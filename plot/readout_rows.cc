/*
 * Builds the read-out for a pointer position. The pointer's pixel is mapped onto the time axis,
 * and ReadoutPoints on the first shown series with points picks the hours. Every shown series then
 * gets a row over those same hours through PointsBetween and its extremes callback. Nothing is
 * written to `out` until every check has passed.
 */
#include "plot/readout_rows.h"

#include <algorithm>

#include "plot/readout.h"

namespace varno {

namespace {

const char kDash[] = " \u2013 ";

// A series' words over the hours x_first..x_last.
std::string RowValue(const ReadoutSeries& series, double x_first, double x_last,
                     const ReadoutFormats& formats) {
  PointSpan own;
  if (!PointsBetween(series.xs, x_first, x_last, own)) return "\u2013";
  if (own.Single()) return formats.value(series.ys[own.first]);
  // With two points or more, the summary gives the indices of the extremes, so the span is never
  // walked.
  const Extremes e = series.extremes(own.first, own.last);
  std::string lo = formats.value(series.ys[e.min]);
  std::string hi = formats.value(series.ys[e.max]);
  // Two values that format to the same text give a single word instead of a range.
  return lo == hi ? lo : lo + kDash + hi;
}

}  // namespace

bool AssembleReadout(std::span<const ReadoutSeries> series, const ReadoutPlace& place,
                     const ReadoutFormats& formats, ReadoutRows& out) {
  const auto reference = std::find_if(series.begin(), series.end(), [](const ReadoutSeries& s) {
    return s.shown && !s.xs.empty();
  });
  const double x_lo = place.x_lo;
  const double x_span = place.x_hi - x_lo;
  // Maps pixels to hours linearly: with plot_left 100, plot_width 400 and an axis of 0..800, a
  // pointer at 300 gives x = 400.
  const double x = x_lo + (place.pointer_x - place.plot_left) / place.plot_width * x_span;
  PointSpan span;
  if (reference == series.end() || !(x_span > 0) ||
      !ReadoutPoints(reference->xs, x_lo, place.x_hi, place.columns, x, span)) {
    return false;
  }
  const double x_first = reference->xs[span.first];
  const double x_last = reference->xs[span.last];
  out.header = span.Single() ? "Hour " + formats.hour(x_first)
                             : "Hours " + formats.hour(x_first) + kDash + formats.hour(x_last);
  out.rows.clear();
  for (std::size_t k = 0; k < series.size(); ++k) {
    if (series[k].shown) out.rows.push_back({k, RowValue(series[k], x_first, x_last, formats)});
  }
  out.x_first = x_first;
  out.x_last = x_last;
  const double middle = (x_first + x_last) / 2;
  // The cursor sits at the middle of the hours named, mapped back to pixels and clamped to the
  // plot's edges.
  const double cursor_x = place.plot_left + (middle - x_lo) / x_span * place.plot_width;
  out.cursor_x = std::clamp(cursor_x, place.plot_left, place.plot_left + place.plot_width);
  return true;
}

}  // namespace varno
