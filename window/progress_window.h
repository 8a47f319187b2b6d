// The small window that tells how far a long start-up computation has got
// before the chart's window opens: the phase and its share, as the
// terminal's progress line has them ("Reading 42%"), over a bar. Shown only
// when the computation takes longer than about half a second.
#ifndef VARNO_WINDOW_PROGRESS_WINDOW_H_
#define VARNO_WINDOW_PROGRESS_WINDOW_H_

#include <QElapsedTimer>
#include <QString>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>

#include "shell/progress_line.h"

QT_BEGIN_NAMESPACE
class QLabel;
class QProgressBar;
QT_END_NAMESPACE

namespace varno {

class ProgressWindow : public QWidget {
 public:
  ProgressWindow();
  // Shows `progress`: its text, and its share on the bar (a busy bar for a
  // count without a total).
  void Show(const ProgressSnapshot& progress);
  QString Text() const;

  // "Reading 42%", "Reading 81920 hours"; empty for no phase.
  static QString TextOf(const ProgressSnapshot& progress);

 private:
  QLabel* label_;
  QProgressBar* bar_;
};

inline constexpr std::chrono::milliseconds kProgressWindowDelay{500};

// Runs the toolkit's event loop until `ended()` holds. Once `delay` has
// passed on `since` and it still does not, shows a ProgressWindow, updated
// from `current()` ten times a second. Returns that window, still shown
// (the caller closes it before the chart's window opens), or null when
// none was needed.
std::unique_ptr<ProgressWindow> WaitShowingProgress(
    const std::function<bool()>& ended, const std::function<ProgressSnapshot()>& current,
    const QElapsedTimer& since, std::chrono::milliseconds delay = kProgressWindowDelay);

}  // namespace varno

#endif  // VARNO_WINDOW_PROGRESS_WINDOW_H_
