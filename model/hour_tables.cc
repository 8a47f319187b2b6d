#include "model/hour_tables.h"

#if !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>

#include "model/hour_tables_internal.h"

namespace varno {

std::int32_t HourCount = 0;
HumoOutput Temperature;
HumoOutput RelHumidity;

// Each holds a sixth of one reservation made by ReserveHourTables.
HourTable HumidityRatio;
HourTable CritHumidity;
HourTable DryHours;
HourTable WetHours;
HourTable DeclineFactor;
HourTable MouldIndex;

bool DeclineApplied[ClassCount + 1] = {};

#if defined(__EMSCRIPTEN__)

void SizeHourTables(int rows) {
  HourTable* const tables[] = {&HumidityRatio, &CritHumidity,  &DryHours,
                               &WetHours,      &DeclineFactor, &MouldIndex};
  for (HourTable* table : tables) {
    std::free(table->cells_);
    table->cells_ = nullptr;
  }
  // One block per table: six pieces find room more easily than one six
  // times their size (and no single block may pass 2 GiB there).
  const std::size_t cells = static_cast<std::size_t>(std::clamp(rows, 1, MaxHours)) * ClassCount;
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
}

void ReserveHourTables() {
  if (HumidityRatio.cells_ == nullptr) SizeHourTables(MaxHours);
}

#else

void ReserveHourTables() {
  HourTable* const tables[] = {&HumidityRatio, &CritHumidity,  &DryHours,
                               &WetHours,      &DeclineFactor, &MouldIndex};
  if (tables[0]->cells_ != nullptr) return;
  constexpr std::size_t kBytes = std::size(tables) * HourTable::kCells * sizeof(float);
  // Anonymous memory reads as zeros. Without MAP_NORESERVE, so that a system
  // that counts commitments refuses here, where it can be reported.
  void* const base =
      ::mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (base == MAP_FAILED) throw std::bad_alloc();
  // Advice only: a kernel without transparent huge pages has nothing to undo.
  ::madvise(base, kBytes, MADV_NOHUGEPAGE);
  float* cells = static_cast<float*>(base);
  for (HourTable* table : tables) {
    table->cells_ = cells;
    cells += HourTable::kCells;
  }
}

#endif

void ResetModelStorage(int used_rows) {
  const int rows = std::clamp(used_rows, 0, MaxHours);
  HourTable* tables[] = {&HumidityRatio, &CritHumidity,  &DryHours,
                         &WetHours,      &DeclineFactor, &MouldIndex};
  if (rows > 0) {
    for (HourTable* table : tables) {
      std::memset(table->RowData(1), 0,
                  static_cast<std::size_t>(rows) * ClassCount * sizeof(float));
    }
  }
  HourCount = 0;
  HumoOutput().swap(Temperature);
  HumoOutput().swap(RelHumidity);
  std::fill(std::begin(DeclineApplied), std::end(DeclineApplied), false);
}

}  // namespace varno
