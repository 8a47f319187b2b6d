/*
 * A flat, Tab-reachable button that stays hidden until SetCount gets a positive count. It then
 * reads that count of notes, and pressing it runs the given callback.
 */
#include "window/notes_line.h"

namespace varno {

NotesLine::NotesLine(std::function<void()> open_summary, QWidget* parent) : QPushButton(parent) {
  setObjectName(QStringLiteral("notesLine"));
  setFlat(true);
  setFocusPolicy(Qt::StrongFocus);
  setAutoDefault(false);
  setCursor(Qt::PointingHandCursor);
  setAccessibleDescription(QStringLiteral("Opens the summary, which lists the notes"));
  setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 2px 6px; }"));
  connect(this, &QPushButton::clicked, this, [open = std::move(open_summary)] { open(); });
  hide();
}

void NotesLine::SetCount(int count) {
  // Zero or a negative count hides the line and leaves its old text in place.
  if (count <= 0) {
    hide();
    return;
  }
  setText(Text(count));
  show();
}

// Only a count of exactly 1 takes the singular; every other count, zero included, takes the
// plural.
QString NotesLine::Text(int count) {
  return QString::number(count) +
         (count == 1 ? QStringLiteral(" input note") : QStringLiteral(" input notes")) +
         QStringLiteral(" \u2014 Summary (Ctrl+I)");
}

}  // namespace varno
