// The chart's refresh: asked for many times, run once from the event loop;
// run directly meanwhile, not run again; asked to run inside itself, not
// run inside it; never run once its owner is gone.
#include "window/queued_refresh.h"

#include <QCoreApplication>
#include <QObject>
#include <memory>

#include <gtest/gtest.h>

namespace varno {
namespace {

TEST(QueuedRefreshTest, ManyAsksBeforeTheEventLoopRunOnceAndARunMeanwhileTakesTheirPlace) {
  QObject owner;
  int runs = 0;
  QueuedRefresh refresh(&owner, [&runs] { ++runs; });
  refresh.Queue();
  refresh.Queue();
  refresh.Queue();
  EXPECT_EQ(runs, 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(runs, 1);

  refresh.Queue();
  refresh.Run();
  EXPECT_EQ(runs, 2);
  QCoreApplication::processEvents();
  EXPECT_EQ(runs, 2);  // the queued one was done by the direct run
}

TEST(QueuedRefreshTest, ARunAskedForWhileRunningIsNotRunInsideIt) {
  QObject owner;
  int runs = 0;
  bool running_seen = false;
  std::unique_ptr<QueuedRefresh> refresh;
  refresh = std::make_unique<QueuedRefresh>(&owner, [&] {
    ++runs;
    running_seen = refresh->Running();
    refresh->Run();  // the layout it changed reports back
  });
  refresh->Run();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(running_seen);
  EXPECT_FALSE(refresh->Running());
}

TEST(QueuedRefreshTest, NothingRunsOnceTheOwnerIsGone) {
  int runs = 0;
  {
    QObject owner;
    QueuedRefresh refresh(&owner, [&runs] { ++runs; });
    refresh.Queue();
  }
  QCoreApplication::processEvents();
  EXPECT_EQ(runs, 0);
}

}  // namespace
}  // namespace varno
