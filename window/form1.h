// The main window: a chart of the mould index of the six exposure classes
// over the hours, filling the whole client area. Its creation handler empties
// the caption, fills the six series from MouldIndex and writes the result
// file.
#ifndef VARNO_WINDOW_FORM1_H_
#define VARNO_WINDOW_FORM1_H_

#include <QObject>
#include <cstddef>

#include "window/chart.h"
#include "window/form.h"
#include "window/line_series.h"

namespace varno {

class TForm1 : public TForm {
 public:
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
  // "Varno", Tahoma 8 pt (or the nearest sans-serif), and the chart.
  void BuildComponents() override;
  void OnCreate() override { FormCreate(this); }

  // Empties the caption, fills Series1..Series6 from MouldIndex columns 1..6
  // for hours 1..HourCount (X = hour, Y = the index widened to double),
  // makes sure there is room to draw them, then writes the result file
  // (WriteResultsShowingProgress). A failure leaves at once: series not yet
  // filled stay empty. Once all the room is taken the points are added on a
  // second thread while the file is written; both are complete when this
  // returns or raises.
  void FormCreate(QObject* Sender);

  // The filling part of FormCreate: Series1..Series6 cleared and filled
  // from MouldIndex, point by point with AddXY, the program's progress line
  // told of the points added. The memory for the points
  // is taken series by series before any point is added. When it is
  // refused for a series, the series before it are filled, that one is
  // left empty, the ones after it are not touched, and the failure is
  // raised: what filling them one after the other leaves.
  void FillSeries();
  // The first part of FillSeries: every series cleared and given room for
  // its points, in series order; on a refusal, the series before it filled
  // and the failure raised.
  void ReserveSeries();

  // Part of holding the points: drawing them takes memory too (the series'
  // summaries, the toolkit's drawing threads and buffers), and the toolkit
  // does not survive running out of it while it draws. Raises
  // std::bad_alloc, as filling the series would, when kRoomToDraw bytes
  // cannot be had beside the points; they are given back at once.
  void EnsureRoomToDraw();
  static constexpr std::size_t kRoomToDraw = std::size_t{64} << 20;
};

extern TForm1* Form1;

}  // namespace varno

#endif  // VARNO_WINDOW_FORM1_H_
