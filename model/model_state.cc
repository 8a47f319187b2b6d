#include "model/model_state.h"

#include <sys/mman.h>

#include <cstddef>
#include <iterator>
#include <new>
#include <stdexcept>

namespace varno {

namespace {

constexpr std::size_t kTableCount = 6;
constexpr std::size_t kReservedBytes = kTableCount * HourTable::kCells * sizeof(float);

}  // namespace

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

}  // namespace varno
