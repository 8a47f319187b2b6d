/*
 * Pans, zooms and widens an axis range within a limit; each function returns a new range and
 * leaves its inputs unchanged.
 */
#include "plot/view_range.h"

#include <algorithm>

namespace varno {

ViewRange Pan(const ViewRange& view, double delta, const ViewRange& limit) {
  if (delta < 0) {
    // The delta is capped at the room left before the limit, and at zero when that side is already
    // beyond it. For example, lo 5, limit.lo 2 and delta -10 give -3, while lo 1 gives 0.
    delta = std::max(delta, std::min(0.0, limit.lo - view.lo));
  } else if (delta > 0) {
    delta = std::min(delta, std::max(0.0, limit.hi - view.hi));
  }
  if (delta == 0) return view;
  return {view.lo + delta, view.hi + delta};
}

ViewRange ZoomAround(const ViewRange& view, double anchor, double factor, const ViewRange& limit,
                     double min_span) {
  const double span = view.Span();
  if (!(span > 0) || !(factor > 0)) return view;
  double wanted = span * factor;
  // The floor is min_span unless the view is already narrower, so a zoom in then keeps the view's
  // own span.
  wanted = std::max(wanted, std::min(min_span, span));
  if (wanted >= limit.Span()) return limit;
  // The anchor keeps its fraction of the way across the view.
  const double fraction = std::clamp((anchor - view.lo) / span, 0.0, 1.0);
  // With view 0..100, anchor 25 and factor 0.5, the fraction is 0.25 and out is 12.5..62.5, so the
  // anchor stays a quarter of the way across.
  ViewRange out{view.lo + fraction * (span - wanted), 0};
  out.hi = out.lo + wanted;
  // Because wanted is below the limit's span here, shifting to one side cannot push past the
  // other.
  if (out.lo < limit.lo) out = {limit.lo, limit.lo + wanted};
  if (out.hi > limit.hi) out = {limit.hi - wanted, limit.hi};
  return out;
}

ViewRange AtLeast(const ViewRange& view, double min_span, const ViewRange& limit) {
  if (view.Span() >= min_span) return view;
  if (min_span >= limit.Span()) return limit;
  const double middle = (view.lo + view.hi) / 2;
  ViewRange out{middle - min_span / 2, middle + min_span / 2};
  if (out.lo < limit.lo) out = {limit.lo, limit.lo + min_span};
  if (out.hi > limit.hi) out = {limit.hi - min_span, limit.hi};
  return out;
}

}  // namespace varno
