#include "model/model_state.h"

#if !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#endif

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

namespace varno {

namespace {

// The block tables' rows, one after the other: HumidityRatio with the
// window's rows before the block, then the four others.
constexpr std::size_t kRatioRows = kWindowRowsBefore + kBlockHours;
constexpr std::size_t kBlockCells = (kRatioRows + 4 * std::size_t{kBlockHours}) * ClassCount;
#if !defined(__EMSCRIPTEN__)
constexpr std::size_t kReservedBytes = (kBlockCells + HourTable::kCells) * sizeof(float);
#endif

}  // namespace

#if defined(__EMSCRIPTEN__)

ModelState::~ModelState() {
  std::free(reservation_);
  std::free(blocks_);
}

void ModelState::ReserveHourTables() { ReserveHourTableRows(MaxHours); }

void ModelState::ReserveBlockTables() {
  if (blocks_ != nullptr) throw std::logic_error("the block tables are reserved already");
  void* const blocks = std::calloc(kBlockCells, sizeof(float));
  if (blocks == nullptr) throw std::bad_alloc();
  blocks_ = static_cast<float*>(blocks);
}

void ModelState::ReserveHourTableRows(int rows) {
  if (reservation_ != nullptr) throw std::logic_error("the hour tables are reserved already");
  if (rows < 1 || rows > MaxHours) throw std::logic_error("no such number of rows");
  if (blocks_ == nullptr) ReserveBlockTables();
  const std::size_t cells = static_cast<std::size_t>(rows) * ClassCount;
  void* const mould = std::calloc(cells, sizeof(float));
  if (mould == nullptr) throw std::bad_alloc();
  reservation_ = mould;
  MouldIndex.Show(static_cast<float*>(mould), 1, rows);
}

#else

ModelState::~ModelState() {
  if (reservation_ != nullptr) ::munmap(reservation_, kReservedBytes);
}

void ModelState::ReserveHourTables() {
  if (reservation_ != nullptr) throw std::logic_error("the hour tables are reserved already");
  // Anonymous memory reads as zeros. Without MAP_NORESERVE, so that a system
  // that counts commitments refuses here, where it can be reported.
  void* const base =
      ::mmap(nullptr, kReservedBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (base == MAP_FAILED) throw std::bad_alloc();
  // Advice only: a kernel without transparent huge pages has nothing to undo.
  ::madvise(base, kReservedBytes, MADV_NOHUGEPAGE);
  reservation_ = base;
  blocks_ = static_cast<float*>(base);
  MouldIndex.Show(blocks_ + kBlockCells, 1, MaxHours);
}

#endif

void ModelState::ShowBlock(HourSpan block) {
  if (blocks_ == nullptr) throw std::logic_error("the hour tables are not reserved");
  if (!(block.first == 1 || block.first == Block.last + 1) || block.last < block.first ||
      block.last - block.first >= kBlockHours) {
    throw std::logic_error("not the next block");
  }
  float* const ratio = blocks_;
  if (block.first > 1) {
    // The window's rows before the new block are the last of the old one.
    const float* from = HumidityRatio.RowData(block.first - kWindowRowsBefore);
    std::memmove(ratio, from, std::size_t{kWindowRowsBefore} * ClassCount * sizeof(float));
  }
  HumidityRatio.Show(ratio, block.first - kWindowRowsBefore, static_cast<int>(kRatioRows));
  float* cells = ratio + kRatioRows * ClassCount;
  for (HourTable* table : {&CritHumidity, &DryHours, &WetHours, &DeclineFactor}) {
    table->Show(cells, block.first, kBlockHours);
    cells += std::size_t{kBlockHours} * ClassCount;
  }
  Block = block;
}

}  // namespace varno
