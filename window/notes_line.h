// The line under the chart that tells of notes on the input ("4 input
// notes — Summary (Ctrl+I)"): a flat button, reached with Tab, that opens
// the summary, where the notes are. Hidden while there are none.
#ifndef VARNO_WINDOW_NOTES_LINE_H_
#define VARNO_WINDOW_NOTES_LINE_H_

#include <QPushButton>
#include <QString>
#include <functional>

namespace varno {

class NotesLine : public QPushButton {
 public:
  // `open_summary` runs when the line is pressed (click, Space or Return).
  NotesLine(std::function<void()> open_summary, QWidget* parent);

  // Shows the line for `count` notes; hides it for none.
  void SetCount(int count);

  // "1 input note — Summary (Ctrl+I)", "4 input notes — Summary (Ctrl+I)".
  static QString Text(int count);
};

}  // namespace varno

#endif  // VARNO_WINDOW_NOTES_LINE_H_
