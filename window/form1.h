// The main window: a chart of the mould index of the six exposure classes
// over the hours, filling the whole client area. Its creation handler empties
// the caption, fills the six series from the model state's MouldIndex and
// writes the result file.
#ifndef VARNO_WINDOW_FORM1_H_
#define VARNO_WINDOW_FORM1_H_

#include <QObject>
#include <cstddef>

#include "io/decimal_separator.h"
#include "io/input_notes.h"
#include "model/model_state.h"
#include "window/chart.h"
#include "window/form.h"
#include "window/line_series.h"

namespace varno {

class TForm1 : public TForm {
 public:
  // A form showing `state`, computed with `separator`, and the notes on its
  // record's values (read from when the form is created); both outlive it.
  TForm1(const ModelState& state, const InputNotes& notes, DecimalSeparator separator)
      : state_(state), notes_(notes), separator_(separator) {}

  // The components, built by BuildComponents and owned by the form (the
  // series through the chart, whose series order is Series1 .. Series7).
  TLineSeries* Series1 = nullptr;
  TLineSeries* Series3 = nullptr;
  TLineSeries* Series4 = nullptr;
  TLineSeries* Series5 = nullptr;
  TLineSeries* Series6 = nullptr;
  TLineSeries* Series7 = nullptr;
  TChart* z = nullptr;
  TLineSeries* Series2 = nullptr;

  // The window as designed: 811 x 427 client pixels (at 96 dpi), caption
  // "Varno", Tahoma 8 pt (or the nearest sans-serif), and the chart; no
  // smaller than kMinimumWidthInLines x kMinimumHeightInLines lines of its
  // font.
  void BuildComponents() override;
  static constexpr double kMinimumWidthInLines = 32;
  static constexpr double kMinimumHeightInLines = 13;
  void OnCreate() override { FormCreate(this); }

  // Empties the caption, fills Series1..Series6 from the state's MouldIndex
  // columns 1..6 for hours 1..HourCount (X = hour, Y = the index widened to
  // double), makes sure there is room to draw them, then writes the result
  // file (WriteResultsShowingProgress). In steps: ReserveSeries,
  // EnsureRoomToDraw, then AddPoints on a second thread while the file is
  // written (on this one first when no thread can be had); both are
  // complete when this returns or raises. A refusal of memory leaves before
  // the file is touched, with the series as filling them one after the
  // other leaves them: the series before the refused one filled, that one
  // and the ones after it empty.
  void FormCreate(QObject* Sender);

  // The first step of FormCreate: every series cleared and given room for
  // its points, in series order, the progress line told the points to come.
  // When the room is refused for a series, the series before it are
  // filled, that one is left empty, the ones after it are not touched, and
  // the failure is raised.
  void ReserveSeries();

  // The second step. Part of holding the points: drawing them takes memory
  // too (the series' summaries, the toolkit's drawing threads and buffers),
  // and the toolkit does not survive running out of it while it draws.
  // Raises std::bad_alloc, as filling the series would, when kRoomToDraw
  // bytes cannot be had beside the points; they are given back at once.
  void EnsureRoomToDraw();
  static constexpr std::size_t kRoomToDraw = std::size_t{64} << 20;

  // The third step: adds the points of hours 1..HourCount to the six
  // series, row by row, with AddXY; with `report`, the program's progress
  // line is told of the points added. Allocates nothing and raises nothing.
  // REQUIRES: ReserveSeries has run since the last change of the state.
  void AddPoints(bool report);

 private:
  const ModelState& state_;
  const InputNotes& notes_;
  DecimalSeparator separator_;
};

extern TForm1* Form1;

}  // namespace varno

#endif  // VARNO_WINDOW_FORM1_H_
