// The progress window of a long start-up computation: none for a quick one;
// after the delay, the phase and its share as the terminal's line words
// them, followed as they change, until the computation ends.
#include "window/progress_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QTimer>
#include <atomic>

#include <gtest/gtest.h>

namespace varno {
namespace {

TEST(ProgressWindowTest, TheTerminalsWordsAsASentence) {
  EXPECT_EQ(ProgressWindow::TextOf({ProgressPhase::kReading, 42, true}), "Reading 42%");
  EXPECT_EQ(ProgressWindow::TextOf({ProgressPhase::kReading, 81920, false}), "Reading 81920 hours");
  EXPECT_EQ(ProgressWindow::TextOf({ProgressPhase::kComputing, 7, true}), "Computing 7%");
  EXPECT_EQ(ProgressWindow::TextOf({ProgressPhase::kFillingChart, 100, true}),
            "Filling chart 100%");
  EXPECT_EQ(ProgressWindow::TextOf({}), "");
}

TEST(ProgressWindowTest, NoneForAQuickComputation) {
  QElapsedTimer since;
  since.start();
  std::atomic<bool> ended{false};
  QTimer::singleShot(100, [&] { ended = true; });
  const auto window =
      WaitShowingProgress([&] { return ended.load(); }, [] { return ProgressSnapshot{}; }, since);
  EXPECT_TRUE(ended);
  EXPECT_EQ(window, nullptr);
}

TEST(ProgressWindowTest, ALongOneShowsItsPhaseAndShareUntilItEnds) {
  QElapsedTimer since;
  since.start();
  ProgressSnapshot now{ProgressPhase::kReading, 10, true};
  std::atomic<bool> ended{false};
  bool shown_before_delay = false;
  QString seen_at_600;
  // Nothing before the delay; the window follows the phase; the end.
  QTimer::singleShot(300, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (dynamic_cast<ProgressWindow*>(w) != nullptr && w->isVisible()) shown_before_delay = true;
    }
  });
  QTimer::singleShot(600, [&] { now = {ProgressPhase::kComputing, 55, true}; });
  QTimer::singleShot(900, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* p = dynamic_cast<ProgressWindow*>(w); p != nullptr && p->isVisible()) {
        seen_at_600 = p->Text();
      }
    }
    ended = true;
  });
  const auto window = WaitShowingProgress([&] { return ended.load(); }, [&] { return now; }, since);
  EXPECT_FALSE(shown_before_delay);
  EXPECT_EQ(seen_at_600, "Computing 55%");
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), "Varno");
  EXPECT_EQ(window->findChild<QProgressBar*>()->value(), 55);
  window->Show({ProgressPhase::kReading, 5000, false});
  EXPECT_EQ(window->Text(), "Reading 5000 hours");
  EXPECT_EQ(window->findChild<QProgressBar*>()->maximum(), 0);  // busy, no total
}

}  // namespace
}  // namespace varno
