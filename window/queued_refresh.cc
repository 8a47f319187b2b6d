/*
 * Coalesces refresh requests. Queue posts at most one call through the event loop, and Run clears
 * the queued flag, so a direct Run makes the pending call do nothing.
 */
#include "window/queued_refresh.h"

#include <QMetaObject>
#include <QObject>

namespace varno {

void QueuedRefresh::Queue() {
  if (queued_) return;
  queued_ = true;
  QMetaObject::invokeMethod(
      context_,
      [this] {
        if (queued_) Run();
      },
      Qt::QueuedConnection);
}

void QueuedRefresh::Run() {
  queued_ = false;
  if (running_) return;
  running_ = true;
  refresh_();
  running_ = false;
}

}  // namespace varno
