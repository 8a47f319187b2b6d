// Faulting in the pages of a state's MouldIndex on a second thread, ahead of
// the stage that writes it, so that the kernel's zeroing of fresh memory runs
// beside the reading of the climate file instead of in front of the stages.
// (The block tables are small and written again for every block.)
// Only rows the record has reached are touched, and no value changes: pages
// are populated by the kernel (MADV_POPULATE_WRITE), never written here.
#ifndef VARNO_MODEL_TABLE_PREFAULT_H_
#define VARNO_MODEL_TABLE_PREFAULT_H_

#include <condition_variable>
#include <mutex>
#include <thread>

#include "model/model_state.h"

namespace varno {

class TablePrefaulter {
 public:
  // Starts the thread for the tables of `state`, which must outlive it;
  // without a thread or kernel support it does nothing. The thread touches no
  // table until it is told of rows (Reach), so it may start before the tables
  // are reserved.
  explicit TablePrefaulter(ModelState& state);
  // Stops the thread, whatever it still has to do, and waits for it.
  ~TablePrefaulter();
  TablePrefaulter(const TablePrefaulter&) = delete;
  TablePrefaulter& operator=(const TablePrefaulter&) = delete;

  // Rows 1..rows of MouldIndex will be written by the stages.
  // REQUIRES: the state's tables reserved (raises std::logic_error
  // otherwise): the thread reads them from here on.
  void Reach(int rows);

 private:
  void Run();

  const ModelState& state_;
  HourTable& table_;  // the state's MouldIndex

  std::mutex mutex_;
  std::condition_variable wake_;
  int reached_ = 0;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace varno

#endif  // VARNO_MODEL_TABLE_PREFAULT_H_
