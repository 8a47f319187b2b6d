#include "model/hour_tables.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace varno {

std::int32_t HourCount = 0;
HumoOutput Temperature;
HumoOutput RelHumidity;

// Zero-initialised static storage: 6 x 240,000,000 bytes of virtual memory
// whose pages cost nothing until a row is written.
HourTable HumidityRatio;
HourTable CritHumidity;
HourTable DryHours;
HourTable WetHours;
HourTable DeclineFactor;
HourTable MouldIndex;

bool DeclineApplied[ClassCount + 1] = {};

void AdviseHugePages() {
#ifdef MADV_HUGEPAGE
  constexpr std::uintptr_t kHugePage = 2u << 20;
  for (HourTable* table : {&HumidityRatio, &CritHumidity, &DryHours, &WetHours,
                           &DeclineFactor, &MouldIndex}) {
    const auto begin = reinterpret_cast<std::uintptr_t>(table);
    const auto end = begin + sizeof(HourTable);
    const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = end & ~(kHugePage - 1);
    // Advice only: a kernel without transparent huge pages refuses it.
    if (last > first) {
      ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    }
  }
#endif
}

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
