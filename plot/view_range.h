// How the visible range of an axis moves when the user pans or zooms with
// the mouse or the keys: inside the range the data spans (`limit`), never
// further out than it already is, and never narrower than a smallest span.
#ifndef VARNO_PLOT_VIEW_RANGE_H_
#define VARNO_PLOT_VIEW_RANGE_H_

namespace varno {

struct ViewRange {
  double lo;
  double hi;
  double Span() const { return hi - lo; }
  bool operator==(const ViewRange&) const = default;
};

// `view` moved by `delta` (positive: towards larger values), no further than
// `limit` allows. A side already beyond the limit may move back in, never
// further out; a view as wide as the limit does not move.
ViewRange Pan(const ViewRange& view, double delta, const ViewRange& limit);

// `view` scaled by `factor` (below 1: zooms in) around `anchor`, which keeps
// its place on the axis. The span stays at least `min_span` (or the view's
// own span, if that is already smaller) and at most the limit's; a view
// that would reach past the limit is shifted back inside, and one as wide
// as the limit is the limit itself.
ViewRange ZoomAround(const ViewRange& view, double anchor, double factor, const ViewRange& limit,
                     double min_span);

// `view` widened around its middle to at least `min_span`, then shifted
// back inside `limit` (the limit itself when that is narrower): what a
// zoom into a dragged rectangle shows of an axis.
ViewRange AtLeast(const ViewRange& view, double min_span, const ViewRange& limit);

}  // namespace varno

#endif  // VARNO_PLOT_VIEW_RANGE_H_
