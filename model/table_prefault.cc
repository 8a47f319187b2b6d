#include "model/table_prefault.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <system_error>

#include "model/hour_tables.h"

namespace varno {

namespace {

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

// Populated in steps of this many rows (about 1.5 MB), so that a
// stop is heard quickly and the stages find the first rows ready early.
constexpr int kStepRows = 65536;

// Populates the whole pages that rows first..last of `table` lie in.
bool Populate(HourTable& table, int first, int last) {
  static const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto begin = reinterpret_cast<std::uintptr_t>(table.RowData(first)) & ~(page - 1);
  const auto end = reinterpret_cast<std::uintptr_t>(table.RowData(last) + ClassCount);
  return ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE) == 0;
}

}  // namespace

TablePrefaulter::TablePrefaulter(ModelState& state) : state_(state), table_(state.MouldIndex) {
  try {
    thread_ = std::thread([this] { Run(); });
  } catch (const std::system_error&) {
    // No thread to be had (a process limit): the stages fault in their own
    // pages, as they would without this.
  } catch (const std::bad_alloc&) {
    // No memory for the thread's bookkeeping: likewise.
  }
}

TablePrefaulter::~TablePrefaulter() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void TablePrefaulter::Reach(int rows) {
  if (!state_.HourTablesReserved()) throw std::logic_error("the hour tables are not reserved");
  {
    std::lock_guard<std::mutex> lock(mutex_);
    reached_ = std::min(std::max(reached_, rows), MaxHours);
  }
  wake_.notify_one();
}

void TablePrefaulter::Run() {
  int done = 0;
  for (;;) {
    int target;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [&] { return stop_ || reached_ > done; });
      if (stop_) return;
      target = std::min(reached_, done + kStepRows);
    }
    // A kernel that cannot populate: leave the faults to the stages.
    if (!Populate(table_, done + 1, target)) return;
    done = target;
  }
}

}  // namespace varno
