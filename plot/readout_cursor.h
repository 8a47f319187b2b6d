// The read-out's cursor as the keys move it: an hour of the record, moved
// hour by hour or by a page (as many hours as are in view), and the time
// range that keeps it in view. A page moves the view with the cursor, so
// that the cursor keeps its place on screen; a step of one hour moves the
// view only when the cursor would leave it, and then by no more than that.
#ifndef VARNO_PLOT_READOUT_CURSOR_H_
#define VARNO_PLOT_READOUT_CURSOR_H_

#include "plot/view_range.h"

namespace varno {

struct CursorMove {
  double hour;     // a whole hour within the data
  ViewRange view;  // the time axis' range that shows it
};

// The hours a page moves by for the time axis showing `view`: its span,
// whole, at least 1.
double PageHours(const ViewRange& view);

// The cursor at `hour` moved by `hours` (negative: earlier), kept within
// the data's first..last hour (`data`); with `page`, `view` moves along by
// as much. `limit` is the furthest the view may reach (plot/view_range.h).
CursorMove MoveCursor(double hour, double hours, bool page, const ViewRange& view,
                      const ViewRange& data, const ViewRange& limit);

// Where the cursor starts when a key first asks for it: the whole hour
// nearest to the middle of `view`, within `data`.
double CursorStart(const ViewRange& view, const ViewRange& data);

}  // namespace varno

#endif  // VARNO_PLOT_READOUT_CURSOR_H_
