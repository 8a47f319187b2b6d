// The main window: a chart of the mould index of the six exposure classes
// over the hours, filling the whole client area. Its creation handler empties
// the caption, fills the six series from the model state's MouldIndex and
// writes the result file.
#ifndef VARNO_WINDOW_FORM1_H_
#define VARNO_WINDOW_FORM1_H_

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <cstddef>

#include "engine/computation.h"
#include "io/decimal_separator.h"
#include "model/model_state.h"
#include "window/chart.h"
#include "window/form.h"
#include "window/line_series.h"
#include "window/notes_line.h"

namespace varno {

class TForm1 : public TForm {
 public:
  // A form showing `state`, computed with `separator`, and what else its
  // computation left (the notes on its record's values, the climate file as
  // read; read from when the form is created); both outlive it.
  TForm1(const ModelState& state, const ComputationResult& outcome, DecimalSeparator separator)
      : state_(state), outcome_(outcome), separator_(separator) {}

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
  // Under the chart, shown by FormCreate when the input has notes.
  NotesLine* Notes = nullptr;
  // F1 opens the list of keys and gestures (window/keys_dialog.h).
  QDialog* KeysWindow() const { return keys_dialog_; }

  // The window as designed: 811 x 427 client pixels (at 96 dpi), caption
  // "Varno", Tahoma 8 pt (or the nearest sans-serif), and the chart; no
  // smaller than kMinimumWidthInLines x kMinimumHeightInLines lines of its
  // font.
  void BuildComponents() override;
  static constexpr double kMinimumWidthInLines = 32;
  static constexpr double kMinimumHeightInLines = 13;
  void OnCreate() override { FormCreate(this); }
  // A failure once the result file is being written names that file and
  // the working folder; one before it (no memory for the points) nothing.
  QString FailureDetails(const std::exception& failure) const override;

  // Empties the caption, shows the state's MouldIndex columns 1..6 for
  // hours 1..HourCount in Series1..Series6 (X = hour, Y = the index widened
  // to double), makes sure there is room to draw them, then writes the
  // result file (WriteResultsShowingProgress). In steps: ReadRows, then
  // EnsureRoomToDraw, then the file. A refusal of memory leaves before the
  // file is touched, with the series showing every point.
  void FormCreate(QObject* Sender);

  // The first step of FormCreate: each series reads its class's column of
  // the state's MouldIndex in place (TLineSeries::ReadColumn); no copy is
  // made, nothing is allocated, nothing raises. The state must keep its
  // MouldIndex rows in place and unchanged while the form shows them.
  void ReadRows();

  // The second step. Drawing the points takes memory (the series'
  // summaries, the toolkit's drawing threads and buffers), and the toolkit
  // does not survive running out of it while it draws. Raises
  // std::bad_alloc when kRoomToDraw bytes cannot be had; they are given
  // back at once.
  void EnsureRoomToDraw();
  static constexpr std::size_t kRoomToDraw = std::size_t{64} << 20;

 private:
  const ModelState& state_;
  const ComputationResult& outcome_;
  DecimalSeparator separator_;
  QPointer<QDialog> keys_dialog_;  // the list F1 opens, while it is open
  bool writing_ = false;           // FormCreate has begun the result file
};

extern TForm1* Form1;

}  // namespace varno

#endif  // VARNO_WINDOW_FORM1_H_
