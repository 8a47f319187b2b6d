#include "model/pipeline.h"

#include "io/climate_reader.h"
#include "model/crit_humidity.h"
#include "model/iso_tables.h"
#include "model/table_prefault.h"
#include "model/wet_hours.h"

namespace varno {

const Stage kPipelineStages[kStageCount] = {
    InitTables,    ReadClimate,        ComputeCritHumidity, ComputeHumidityRatio,
    CountDryHours, AccumulateWetHours, ComputeMouldIndex};

void RunPipeline(Stage* failed_stage) {
  // While the climate is read, a second thread faults in the table rows it
  // reaches; it is stopped whichever way the stages end.
  TablePrefaulter prefaulter;
  SetActivePrefaulter(&prefaulter);
  struct Deactivate {
    ~Deactivate() { SetActivePrefaulter(nullptr); }
  } deactivate;
  for (const Stage stage : kPipelineStages) {
    if (failed_stage != nullptr) *failed_stage = stage;
    stage();
  }
  if (failed_stage != nullptr) *failed_stage = nullptr;
}

}  // namespace varno
