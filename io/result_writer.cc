#include "io/result_writer.h"

#include <algorithm>
#include <bit>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "base/fpu.h"
#include "io/digit_pairs.h"
#include "io/file_format.h"
#include "io/real_field.h"
#include "io/result_writer_internal.h"
#include "io/text_file.h"
#include "model/hour_tables.h"

namespace varno {

namespace {

// Lines are formatted and written in blocks of this many, which surely fit
// in 1 MiB: large enough that the write calls and the handing over of blocks
// between threads cost little per byte (from a few thousand lines up, the
// size hardly matters).
constexpr int kDefaultRowsPerBlock = static_cast<int>((std::size_t{1} << 20) / kLongestLine);
// Buffers handed between the formatting and the writing: while one block is
// written the others can be formatted, so neither side waits on a short
// hiccup of the other.
constexpr int kMostBuffers = 4;

// Writes the hour number right-aligned in kHourWidth columns, in full when wider;
// returns the position after it.
char* PutHour(char* out, std::uint32_t hour) {
  for (int k = DecimalLength(hour); k < kHourWidth; ++k) *out++ = ' ';
  return PutDecimal(out, hour);
}

// The last field written for one class. The mould index of a class often
// stays the same for many hours (a dry spell, a cold season), so a value with
// the same bits as the one before is copied rather than formatted again.
struct LastField {
  std::uint32_t bits;
  char text[kFieldStride];
};

// The blocks of one result file, formatted by the calling thread and at
// most one worker and written by the calling thread, block after block.
//
// Block b holds the lines of hours b * rows + 1 onwards and is formatted in
// buffer b % buffer count. Blocks are handed out to be formatted in order,
// and block b only once block b - buffer count has been written, so a
// buffer is never formatted while it is still waiting to be written.
class BlockWriter {
 public:
  // Allocates the buffers; nothing else yet.
  BlockWriter(const HourTable& MouldIndex, std::int32_t hours, const ResultWriterPlan& plan);
  BlockWriter(const BlockWriter&) = delete;
  BlockWriter& operator=(const BlockWriter&) = delete;
  ~BlockWriter() { StopWorker(); }

  // Starts the worker when it is asked for and there are two blocks or
  // more. It waits for WriteAll before it formats anything. When no thread
  // can be had the calling thread formats every block itself.
  void StartWorker(bool wanted);
  // Formats every block and hands it to `put` in order; raises the first
  // failure of `put` or of formatting, on either thread. Tells `progress`
  // (when given) of each block handed over.
  void WriteAll(const ResultBlockSink& put, const WriteProgress& progress);
  // Tells the worker to stop and waits for it: it finishes at most the
  // block in hand. Safe to call more than once.
  void StopWorker();

 private:
  char* Buffer(int block) const {
    return buffers_.get() + static_cast<std::size_t>(block % buffer_count_) * buffer_size_;
  }
  // With the mutex held: a block is left to format and its buffer is free.
  bool CanClaim() const {
    return next_to_format_ < block_count_ && next_to_format_ < next_to_write_ + buffer_count_;
  }
  // Formats the lines of `block` into its buffer; returns their length.
  std::size_t FormatBlock(int block) const;
  void Work();

  const HourTable& mould_index_;
  const std::int32_t hours_;
  const int rows_per_block_;
  const int block_count_;
  const int buffer_count_;
  const std::size_t buffer_size_;
  void (*const before_block_)(int);
  LastField zero_field_;
  std::unique_ptr<char[]> buffers_;

  std::mutex mutex_;
  std::condition_variable changed_;
  // Guarded by mutex_.
  int next_to_format_ = 0;
  int next_to_write_ = 0;
  std::size_t formatted_[kMostBuffers] = {};  // bytes in a buffer, 0 if not ready
  bool writing_ = false;                      // the file is open
  bool stopping_ = false;
  std::exception_ptr worker_failure_;

  std::thread worker_;
};

BlockWriter::BlockWriter(const HourTable& MouldIndex, std::int32_t hours,
                         const ResultWriterPlan& plan)
    : mould_index_(MouldIndex),
      hours_(std::max<std::int32_t>(hours, 0)),
      rows_per_block_(std::min(plan.rows_per_block > 0 ? plan.rows_per_block : kDefaultRowsPerBlock,
                               std::max<std::int32_t>(hours_, 1))),
      block_count_(
          static_cast<int>((std::int64_t{hours_} + rows_per_block_ - 1) / rows_per_block_)),
      buffer_count_(plan.second_thread ? std::clamp(block_count_, 1, kMostBuffers) : 1),
      buffer_size_(static_cast<std::size_t>(rows_per_block_) * kLongestLine),
      before_block_(plan.before_block) {
  zero_field_.bits = std::bit_cast<std::uint32_t>(0.0f);
  FormatRealField(0.0f, zero_field_.text);
  std::memset(zero_field_.text + kRealFieldWidth, ' ', kFieldGap);
  buffers_ = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(buffer_count_) *
                                                    buffer_size_);
}

void BlockWriter::StartWorker(bool wanted) {
  if (!wanted || block_count_ < 2) return;
  try {
    worker_ = std::thread(&BlockWriter::Work, this);
  } catch (const std::system_error&) {
    // No thread to be had: the same blocks, all formatted by the caller.
  }
}

void BlockWriter::StopWorker() {
  if (!worker_.joinable()) return;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  worker_.join();
}

std::size_t BlockWriter::FormatBlock(int block) const {
  if (before_block_ != nullptr) before_block_(block);
  const std::int64_t first = std::int64_t{block} * rows_per_block_ + 1;
  const std::int64_t last = std::min<std::int64_t>(first + rows_per_block_ - 1, hours_);
  char* const start = Buffer(block);
  char* out = start;
  LastField last_field[ClassCount];
  for (LastField& field : last_field) field = zero_field_;
  for (auto hour = static_cast<std::int32_t>(first); hour <= last; ++hour) {
    out = PutHour(out, static_cast<std::uint32_t>(hour));
    const float* row = mould_index_.RowData(hour);
    for (int c = 0; c < ClassCount; ++c) {
      const auto bits = std::bit_cast<std::uint32_t>(row[c]);
      if (bits != last_field[c].bits) {
        last_field[c].bits = bits;
        FormatRealField(row[c], last_field[c].text);
      }
      std::memcpy(out, last_field[c].text, kFieldStride);
      out += kFieldStride;
    }
    std::memcpy(out, kLineEnd, kLineEndSize);
    out += kLineEndSize;
  }
  return static_cast<std::size_t>(out - start);
}

void BlockWriter::Work() {
  // The digits of a field depend on the x87 precision and rounding, which
  // every thread sets for itself.
  SetModelFloatingPoint();
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] {
      return stopping_ || next_to_format_ >= block_count_ || (writing_ && CanClaim());
    });
    if (stopping_ || next_to_format_ >= block_count_) return;
    const int block = next_to_format_++;
    lock.unlock();
    std::size_t size = 0;
    try {
      size = FormatBlock(block);
    } catch (...) {
      lock.lock();
      worker_failure_ = std::current_exception();
      changed_.notify_all();
      return;
    }
    lock.lock();
    formatted_[block % buffer_count_] = size;
    changed_.notify_all();
  }
}

void BlockWriter::WriteAll(const ResultBlockSink& put, const WriteProgress& progress) {
  std::unique_lock<std::mutex> lock(mutex_);
  writing_ = true;
  changed_.notify_all();
  while (next_to_write_ < block_count_) {
    const int slot = next_to_write_ % buffer_count_;
    if (formatted_[slot] != 0) {
      // Writing comes first: it frees a buffer for the worker.
      const std::size_t size = formatted_[slot];
      lock.unlock();
      put(Buffer(next_to_write_), size);
      lock.lock();
      formatted_[slot] = 0;
      ++next_to_write_;
      changed_.notify_all();
      if (progress) {
        const int written = next_to_write_;
        lock.unlock();
        progress(written, block_count_);
        lock.lock();
      }
    } else if (worker_failure_) {
      // The block due next is the worker's and will never come.
      std::rethrow_exception(worker_failure_);
    } else if (CanClaim()) {
      const int block = next_to_format_++;
      lock.unlock();
      const std::size_t size = FormatBlock(block);
      lock.lock();
      formatted_[block % buffer_count_] = size;
    } else {
      changed_.wait(lock);
    }
  }
}

}  // namespace

void WriteResults(const HourTable& MouldIndex, int HourCount, const WriteProgress& progress) {
  WriteResults(MouldIndex, HourCount, ResultWriterPlan{}, progress);
}

void WriteResults(const HourTable& MouldIndex, int HourCount, const ResultWriterPlan& plan,
                  const WriteProgress& progress) {
  // Memory and the thread first: failing to get them leaves the file alone.
  BlockWriter blocks(MouldIndex, HourCount, plan);
  blocks.StartWorker(plan.second_thread);

  OutputFile file;
  file.Create(kResultFileName);
  try {
    blocks.WriteAll([&file](const char* data, std::size_t size) { file.Write(data, size); },
                    progress);
  } catch (...) {
    // The worker is gone before the failure goes on. A failed write leaves
    // the file open, and barred to other writers, until the process ends;
    // what reached it stays.
    blocks.StopWorker();
    file.Abandon();
    throw;
  }
  blocks.StopWorker();
  file.Close();
}

void WriteResultBlocks(const HourTable& MouldIndex, int HourCount, const ResultBlockSink& put,
                       const WriteProgress& progress) {
  WriteResultBlocks(MouldIndex, HourCount, ResultWriterPlan{}, put, progress);
}

void WriteResultBlocks(const HourTable& MouldIndex, int HourCount, const ResultWriterPlan& plan,
                       const ResultBlockSink& put, const WriteProgress& progress) {
  // The calling thread alone: `put` is the caller's and may touch what only
  // that thread may (in the browser there is no other thread anyway).
  ResultWriterPlan alone = plan;
  alone.second_thread = false;  // one buffer is all a single thread needs
  BlockWriter blocks(MouldIndex, HourCount, alone);
  blocks.WriteAll(put, progress);
}

}  // namespace varno
