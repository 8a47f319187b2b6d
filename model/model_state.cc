#include "model/model_state.h"

#if !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#endif

#include <cstddef>
#include <cstdlib>
#include <iterator>
#include <new>
#include <stdexcept>

namespace varno {

namespace {

constexpr std::size_t kTableCount = 6;
#if !defined(__EMSCRIPTEN__)
constexpr std::size_t kReservedBytes = kTableCount * HourTable::kCells * sizeof(float);
#endif

}  // namespace

#if defined(__EMSCRIPTEN__)

ModelState::~ModelState() {
  for (HourTable* table :
       {&HumidityRatio, &CritHumidity, &DryHours, &WetHours, &DeclineFactor, &MouldIndex}) {
    std::free(table->cells_);
  }
}

void ModelState::ReserveHourTables() { ReserveHourTableRows(MaxHours); }

void ModelState::ReserveHourTableRows(int rows) {
  if (reservation_ != nullptr) throw std::logic_error("the hour tables are reserved already");
  if (rows < 1 || rows > MaxHours) throw std::logic_error("no such number of rows");
  HourTable* const tables[] = {&HumidityRatio, &CritHumidity,  &DryHours,
                               &WetHours,      &DeclineFactor, &MouldIndex};
  static_assert(std::size(tables) == kTableCount);
  // Six blocks find room more easily than one six times their size, and no
  // single block may pass 2 GiB there.
  const std::size_t cells = static_cast<std::size_t>(rows) * ClassCount;
  for (HourTable* table : tables) {
    table->cells_ = static_cast<float*>(std::calloc(cells, sizeof(float)));
    if (table->cells_ == nullptr) {
      for (HourTable* t : tables) {
        std::free(t->cells_);
        t->cells_ = nullptr;
      }
      throw std::bad_alloc();
    }
  }
  reservation_ = HumidityRatio.cells_;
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
  HourTable* const tables[] = {&HumidityRatio, &CritHumidity,  &DryHours,
                               &WetHours,      &DeclineFactor, &MouldIndex};
  static_assert(std::size(tables) == kTableCount);
  float* cells = static_cast<float*>(base);
  for (HourTable* table : tables) {
    table->cells_ = cells;
    cells += HourTable::kCells;
  }
}

#endif

}  // namespace varno
