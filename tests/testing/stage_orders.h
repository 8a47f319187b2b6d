// The model's five stages in two orders: each stage over the whole record in
// turn, on tables of the whole record (the order the model is defined in),
// and block by block as the program runs them (model/stage_blocks.h); what
// each gives; and records whose stages fail where a test wants them to.
#ifndef VARNO_TESTS_TESTING_STAGE_ORDERS_H_
#define VARNO_TESTS_TESTING_STAGE_ORDERS_H_

#include <string>
#include <vector>

#include "model/model_state.h"

namespace varno::testing {

struct StagesOutcome {
  int failed_stage = -1;               // 0..4 (ComputeCritHumidity first), or -1
  std::string failure = "no failure";  // as FailureOf gives it
  // After success: MouldIndex rows 1..HourCount, six values each, and
  // DeclineApplied[1..6]. Nothing reads either after a failure.
  std::vector<float> mould_index;
  std::vector<bool> decline_applied;
};

// Both the same, MouldIndex bit for bit.
bool SameOutcome(const StagesOutcome& a, const StagesOutcome& b);
// The stage, the failure and how many rows, for a test's message.
std::string Describe(const StagesOutcome& outcome);

// The stages over hours 1..HourCount of `inputs` (its series, HourCount, its
// isopleth tables and ClassHours), one after the other, on whole tables of
// their own; the first stage that fails ends it.
StagesOutcome RunWholeRecordOrder(const ModelState& inputs);
// The stages block by block on `state` (reserved here if it is not): the
// whole record at once, or (step > 0) told of its hours `step` at a time,
// as a reading record is.
StagesOutcome RunBlockOrder(ModelState& state, int step = 0);

// Records for the tests, on a state whose constant tables are stored. A
// record of `hours` hours, 20 °C and a humidity of 0.5: dry in every class.
void PlainRecord(ModelState& state, int hours);
// `hours` hours of the synthetic climate of `seed` at the resolution of a
// climate file.
void SyntheticRecord(ModelState& state, int hours, unsigned seed);
// Hours first..last wet in classes `lowest`..6 and dry below (20 °C, the
// humidity that is exactly critical for class `lowest`).
void WetHoursFrom(ModelState& state, int first, int last, int lowest);
// Two wet hours of classes `lowest`..6, then 169 dry hours of humidity
// -2.5e38 ending at `hour`, so that the decline there overflows in those
// classes (when nothing before left their wet count below 2, and nothing
// wet in the classes below). REQUIRES: hour >= 172.
void OverflowingDeclineAt(ModelState& state, int hour, int lowest);

}  // namespace varno::testing

#endif  // VARNO_TESTS_TESTING_STAGE_ORDERS_H_
