#include "app/pipeline.h"

#include "io/climate_reader.h"
#include "model/crit_humidity.h"
#include "model/hour_tables.h"
#include "model/iso_tables.h"
#include "model/table_prefault.h"
#include "model/wet_hours.h"

namespace varno {

namespace {

// A model stage, which needs nothing but the storage.
template <void (*kStage)()>
void ModelStage(const StageContext&) {
  kStage();
}

void ReadClimateStage(const StageContext& context) { ReadClimate(context.progress); }

}  // namespace

void ReserveTables(const StageContext&) { ReserveHourTables(); }

const Stage kPipelineStages[kStageCount] = {
    ModelStage<InitTables>,           ReadClimateStage,          ModelStage<ComputeCritHumidity>,
    ModelStage<ComputeHumidityRatio>, ModelStage<CountDryHours>, ModelStage<AccumulateWetHours>,
    ModelStage<ComputeMouldIndex>};

void RunPipeline(Stage* failed_stage) {
  // The tables first: a system that refuses their address space is reported
  // like any failed stage, with nothing read or written yet.
  if (failed_stage != nullptr) *failed_stage = ReserveTables;
  ReserveTables(StageContext{});
  // While the climate is read, a second thread faults in the table rows it
  // reaches; it is stopped whichever way the stages end.
  TablePrefaulter prefaulter;
  const StageContext context{
      [&prefaulter](const ReadPosition& position) { prefaulter.Reach(position.records); }};
  for (const Stage stage : kPipelineStages) {
    if (failed_stage != nullptr) *failed_stage = stage;
    stage(context);
  }
  if (failed_stage != nullptr) *failed_stage = nullptr;
}

}  // namespace varno
