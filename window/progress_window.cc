/*
 * Shows the progress of a long computation in a small dialog-like window. WaitShowingProgress
 * spins a local event loop that polls `ended` every 20 ms and creates the window only once `delay`
 * has passed. It then refreshes the window through Show, which labels it with TextOf's words and
 * sets the bar either to a share or to a busy state.
 */
#include "window/progress_window.h"

#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>
#include <string>

namespace varno {

ProgressWindow::ProgressWindow() : label_(new QLabel(this)), bar_(new QProgressBar(this)) {
  setWindowTitle(QStringLiteral("Varno"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint);
  auto* layout = new QVBoxLayout(this);
  label_->setObjectName(QStringLiteral("phase"));
  // Wide enough for about 22 letters M, whatever the first phase says.
  label_->setMinimumWidth(label_->fontMetrics().horizontalAdvance(QStringLiteral("M")) * 22);
  bar_->setRange(0, 100);
  bar_->setTextVisible(false);
  layout->addWidget(label_);
  layout->addWidget(bar_);
  label_->setBuddy(bar_);
}

QString ProgressWindow::TextOf(const ProgressSnapshot& progress) {
  // The terminal's words, without the program's name, as a sentence.
  QString text = QString::fromStdString(
      ProgressText(progress.phase, progress.value, progress.percent ? 100 : 0));
  // Drops everything up to the first space, the program's name; with no space, indexOf gives -1
  // and nothing is removed.
  text.remove(0, text.indexOf(QLatin1Char(' ')) + 1);
  if (progress.phase == ProgressPhase::kNone) return QString();
  if (!text.isEmpty()) text[0] = text[0].toUpper();
  return text;
}

void ProgressWindow::Show(const ProgressSnapshot& progress) {
  const QString text = TextOf(progress);
  label_->setText(text.isEmpty() ? QStringLiteral("Starting") : text);
  if (progress.percent) {
    bar_->setRange(0, 100);
    bar_->setValue(static_cast<int>(progress.value));
  } else {
    bar_->setRange(0, 0);  // busy: no total known
  }
  bar_->setAccessibleName(label_->text());
}

QString ProgressWindow::Text() const { return label_->text(); }

std::unique_ptr<ProgressWindow> WaitShowingProgress(
    const std::function<bool()>& ended, const std::function<ProgressSnapshot()>& current,
    const QElapsedTimer& since, std::chrono::milliseconds delay) {
  std::unique_ptr<ProgressWindow> window;
  if (ended()) return window;
  QEventLoop loop;
  QTimer poll;
  poll.setInterval(std::chrono::milliseconds(20));
  int ticks = 0;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (ended()) {
      loop.quit();
      return;
    }
    // Ticks count only once the window exists, so with 20 ms polling every fifth tick refreshes
    // it, once each 100 ms.
    if (!window && since.elapsed() >= delay.count()) {
      window = std::make_unique<ProgressWindow>();
      window->Show(current());
      window->show();
    } else if (window && ++ticks % 5 == 0) {
      window->Show(current());
    }
  });
  poll.start();
  loop.exec();
  // One last refresh, so the returned window shows the state at the moment the computation ended.
  if (window) window->Show(current());
  return window;
}

}  // namespace varno
