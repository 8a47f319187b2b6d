#include "model/model_stages.h"

#include "model/crit_humidity.h"
#include "model/wet_hours.h"

namespace varno {

// Each run has a function of its own: the program's failure report names a
// stage by the address of its code.
const ModelStage kModelStages[kModelStageCount] = {
    {"ComputeCritHumidity",
     [](ModelState& s) {
       ComputeCritHumidity(s.Temperature, s.IsoTemp, s.IsoHumidity, s.Block, s.CritMemory,
                           s.CritHumidity);
     },
     false},
    {"ComputeHumidityRatio",
     [](ModelState& s) {
       ComputeHumidityRatio(s.RelHumidity, s.CritHumidity, s.Block, s.HumidityRatio);
     },
     false},
    {"CountDryHours",
     [](ModelState& s) { CountDryHours(s.HumidityRatio, s.Block, s.DryCarried, s.DryHours); },
     true},
    {"AccumulateWetHours",
     [](ModelState& s) {
       AccumulateWetHours(s.HumidityRatio, s.DryHours, s.Block, s.WetCarried, s.WetHours,
                          s.DeclineFactor, s.DeclineApplied);
     },
     true},
    {"ComputeMouldIndex",
     [](ModelState& s) { ComputeMouldIndex(s.WetHours, s.ClassHours, s.Block, s.MouldIndex); },
     false},
};

}  // namespace varno
