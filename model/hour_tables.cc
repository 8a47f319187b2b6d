#include "model/hour_tables.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "model/hour_tables_internal.h"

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
