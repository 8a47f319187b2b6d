#include "model/stage_blocks.h"

#include <stdexcept>

#include "model/crit_humidity.h"
#include "model/wet_hours.h"

namespace varno {

void RunModelStage(ModelState& s, int k) {
  switch (k) {
    case 0:
      ComputeCritHumidity(s.Temperature, s.IsoTemp, s.IsoHumidity, s.Block, s.CritHumidity);
      return;
    case 1:
      ComputeHumidityRatio(s.RelHumidity, s.CritHumidity, s.Block, s.HumidityRatio);
      return;
    case 2:
      CountDryHours(s.HumidityRatio, s.Block, s.DryCarried, s.DryHours);
      return;
    case 3:
      AccumulateWetHours(s.HumidityRatio, s.DryHours, s.Block, s.WetCarried, s.WetHours,
                         s.DeclineFactor, s.DeclineApplied);
      return;
    case 4:
      ComputeMouldIndex(s.WetHours, s.ClassHours, s.Block, s.MouldIndex);
      return;
    default:
      throw std::logic_error("no such model stage");
  }
}

void ComputeModelInBlocks(ModelState& s, int* failed) {
  RunStagesInBlocks(
      s, [&s](int k) { RunModelStage(s, k); }, [](HourSpan) {}, failed);
}

}  // namespace varno
