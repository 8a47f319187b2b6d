#include "plot/readout_cursor.h"

#include <algorithm>
#include <cmath>

namespace varno {

namespace {

double WithinData(double hour, const ViewRange& data) {
  return std::clamp(std::round(hour), std::ceil(data.lo), std::floor(data.hi));
}

}  // namespace

double PageHours(const ViewRange& view) { return std::max(1.0, std::floor(view.Span())); }

CursorMove MoveCursor(double hour, double hours, bool page, const ViewRange& view,
                      const ViewRange& data, const ViewRange& limit) {
  const double next = WithinData(hour + hours, data);
  ViewRange shown = page ? Pan(view, next - hour, limit) : view;
  // Still outside (a single hour's step, or a page that met the limit):
  // moved just far enough.
  if (next < shown.lo) shown = Pan(shown, next - shown.lo, limit);
  if (next > shown.hi) shown = Pan(shown, next - shown.hi, limit);
  return {next, shown};
}

double CursorStart(const ViewRange& view, const ViewRange& data) {
  return WithinData((view.lo + view.hi) / 2, data);
}

}  // namespace varno
