// The chart's reading keys: the read-out's cursor moved hour by hour (, and
// .) and by a page (Page Up, Page Down), shown without the pointer and
// hidden again by Escape; F fits the value axis to the hours in view;
// Ctrl+E exports the data; Ctrl+W closes the window. How the cursor moves
// and the view follows it is worked out in plot/readout_cursor.h.
#include <QChart>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLocale>
#include <algorithm>
#include <cmath>

#include "plot/automatic_range.h"
#include "plot/readout.h"
#include "plot/readout_cursor.h"
#include "plot/readout_rows.h"
#include "window/axis_labels.h"
#include "window/chart.h"
#include "window/data_export.h"

namespace varno {

namespace {

const char16_t kDash[] = u" \u2013 ";

}  // namespace

bool TChart::ReadingKey(QKeyEvent* event) {
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  if (event->matches(QKeySequence::Close) ||
      (event->key() == Qt::Key_W && modifiers == Qt::ControlModifier)) {
    window()->close();
    return true;
  }
  if (event->key() == Qt::Key_E && modifiers == Qt::ControlModifier) {
    ExportDataAs(*this);
    return true;
  }
  if (modifiers != Qt::NoModifier && modifiers != Qt::ShiftModifier) return false;
  switch (event->key()) {
    case Qt::Key_Comma:
      MoveReadoutCursor(-1, 0);
      return true;
    case Qt::Key_Period:
      MoveReadoutCursor(1, 0);
      return true;
    case Qt::Key_PageUp:
      MoveReadoutCursor(0, -1);
      return true;
    case Qt::Key_PageDown:
      MoveReadoutCursor(0, 1);
      return true;
    case Qt::Key_F:
      FitValueAxis();
      return true;
    case Qt::Key_Escape:
      // The cursor goes first; the next Escape does what it always does.
      if (!key_cursor_ || !drag_.Idle()) return false;
      HideReadoutCursor();
      return true;
    default:
      return false;
  }
}

void TChart::MoveReadoutCursor(double hours, double pages) {
  // The hours the cursor may stand at: those of the first shown series
  // with points, which the read-out names too.
  const TLineSeries* reference = nullptr;
  for (const auto& s : series_) {
    if (s->Active() && s->Visible() && s->Count() > 0) {
      reference = s.get();
      break;
    }
  }
  if (reference == nullptr || chart_->plotArea().isEmpty()) return;
  const ValueColumn xs = reference->XValues();
  const ViewRange hours_read{xs[0], xs[xs.size() - 1]};
  const ViewRange view{bottom_.Minimum(), bottom_.Maximum()};
  if (!key_cursor_) {
    // The first key shows the cursor where it starts, without a move.
    key_cursor_ = CursorStart(view, hours_read);
  } else {
    ViewRange x_limit, y_limit;
    AutomaticRanges(chart_->plotArea(), x_limit, y_limit);
    const CursorMove move = MoveCursor(*key_cursor_, hours + pages * PageHours(view), pages != 0,
                                       view, hours_read, x_limit);
    key_cursor_ = move.hour;
    if (!(move.view == view)) {
      bottom_.SetMinMax(move.view.lo, move.view.hi);
      Refresh();
      return;  // the refresh brings the read-out along
    }
  }
  UpdateReadout();
}

void TChart::HideReadoutCursor() {
  key_cursor_.reset();
  UpdateReadout();  // the pointer's read-out, if the pointer is on the plot
}

void TChart::KeyCursorPlace(const QRectF& plot, ReadoutPlace& place, QPointF& label_at) {
  // A zoom or pan by other means may have left the cursor out of view: it
  // comes back to the nearest whole hour in view, never pinned to an edge.
  const double first = std::ceil(place.x_lo);
  const double last = std::floor(place.x_hi);
  if (first <= last) key_cursor_ = std::clamp(*key_cursor_, first, last);
  const double span = place.x_hi - place.x_lo;
  place.pointer_x = plot.left() + (*key_cursor_ - place.x_lo) / span * plot.width();
  // Half-hour columns: none holds two hours, not even the last, which is
  // closed at the axis' end.
  place.columns = std::max(1.0, 2 * span);
  label_at = QPointF(place.pointer_x, plot.top());
}

QString TChart::StampLine(double x_first, double x_last) const {
  const std::optional<QString> first = HourStamp(static_cast<int>(std::lround(x_first)));
  if (!first) return QString();
  if (x_last == x_first) return u'\n' + *first;
  const std::optional<QString> last = HourStamp(static_cast<int>(std::lround(x_last)));
  return last ? u'\n' + *first + QString::fromUtf16(kDash) + *last : QString();
}

void TChart::FitValueAxis() {
  const QRectF plot = chart_->plotArea();
  DataExtents extents;
  for (const auto& s : series_) {
    if (!s->Active() || !s->Visible()) continue;
    PointSpan span;
    if (!PointsBetween(s->XValues(), bottom_.Minimum(), bottom_.Maximum(), span)) continue;
    const ValueColumn ys = s->YValues();
    double lo = ys[span.first];
    double hi = lo;
    if (!span.Single()) {
      const Extremes e = s->ExtremesBetween(span.first, span.last);
      lo = ys[e.min];
      hi = ys[e.max];
    }
    extents.Add({bottom_.Minimum(), bottom_.Maximum()}, {lo, hi});
  }
  if (extents.Empty() || plot.isEmpty()) return;
  const ViewRange y =
      AutomaticRange(extents.Y(), {plot.height(), static_cast<double>(left_.MaximumOffset)});
  if (!left_.Automatic && y == ViewRange{left_.Minimum(), left_.Maximum()}) return;
  history_.Remember(CurrentView());
  left_.Automatic = false;
  left_.SetMinMax(y.lo, y.hi);
  Refresh();
}

QString TChart::ReadoutHeader() const { return readout_header_; }

QString TChart::ReadoutValue(const TLineSeries* series) const {
  for (const auto& [s, value] : readout_values_) {
    if (s == series) return value;
  }
  return QString();
}

}  // namespace varno
