// How the climate reader lets a thread beside it read the series while it
// still appends to them.
//
// The rule: the reader stores records 1..n in Temperature and RelHumidity,
// then publishes n (a release store). A thread that reads n from Complete()
// (an acquire load) may read elements 1..n of both series through their
// data(), never their size(). The series never move under it: before they
// would move to grow (a record beyond the room reserved from the source's
// size), the reader calls the publication's before_move, which must stop
// every such thread and wait for it; no thread may read them after that
// until the reading has returned.
#ifndef VARNO_IO_RECORD_PUBLICATION_H_
#define VARNO_IO_RECORD_PUBLICATION_H_

#include <atomic>
#include <functional>
#include <utility>

namespace varno {

class RecordPublication {
 public:
  explicit RecordPublication(std::function<void()> before_move)
      : before_move_(std::move(before_move)) {}

  // From the reader: records 1..records are stored.
  void Publish(int records) { complete_.store(records, std::memory_order_release); }
  // From a thread beside it: the records it may read.
  int Complete() const { return complete_.load(std::memory_order_acquire); }
  // From the reader, before the series move.
  void BeforeMove() const {
    if (before_move_) before_move_();
  }

 private:
  std::atomic<int> complete_{0};
  std::function<void()> before_move_;
};

}  // namespace varno

#endif  // VARNO_IO_RECORD_PUBLICATION_H_
