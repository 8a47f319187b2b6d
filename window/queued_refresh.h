// A refresh that many changes ask for before the event loop comes round:
// queued once, run once. One run directly in the meantime does the queued
// one's work, and one asked to run while it runs (the layout it changes
// reports back) is not run inside it.
#ifndef VARNO_WINDOW_QUEUED_REFRESH_H_
#define VARNO_WINDOW_QUEUED_REFRESH_H_

#include <QtGlobal>
#include <functional>
#include <utility>

QT_BEGIN_NAMESPACE
class QObject;
QT_END_NAMESPACE

namespace varno {

class QueuedRefresh {
 public:
  // `refresh` runs on `context`'s thread, never after `context` is gone.
  QueuedRefresh(QObject* context, std::function<void()> refresh)
      : context_(context), refresh_(std::move(refresh)) {}

  // Soon, from the event loop; once however often asked.
  void Queue();
  // Now, unless it is running.
  void Run();
  bool Running() const { return running_; }

 private:
  QObject* context_;
  std::function<void()> refresh_;
  bool queued_ = false;
  bool running_ = false;
};

}  // namespace varno

#endif  // VARNO_WINDOW_QUEUED_REFRESH_H_
