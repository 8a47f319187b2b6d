// Helpers shared by the tests of the stages, the reader and the writer: a
// float's bits, rows of the hour tables, the failure a call raises, and the
// quotient the model defines, worked out apart from the stages.
#ifndef VARNO_TESTS_TESTING_MODEL_SUPPORT_H_
#define VARNO_TESTS_TESTING_MODEL_SUPPORT_H_

#include <functional>
#include <memory>
#include <string>

#include "model/hour_tables.h"

namespace varno::testing {

// The six hour tables over rows 1..rows of memory of their own, all zeros
// (pages the system zeroes when first touched): the tables of a whole
// record, for calling a stage over hours 1 to HourCount (a model state holds
// only MouldIndex whole).
class WholeTables {
 public:
  explicit WholeTables(int rows = 1000000);
  HourTable HumidityRatio;
  HourTable CritHumidity;
  HourTable DryHours;
  HourTable WetHours;
  HourTable DeclineFactor;
  HourTable MouldIndex;

 private:
  struct Free {
    void operator()(float* cells) const;
  };
  std::unique_ptr<float[], Free> cells_;
};

// A float as its shortest unique decimal (9 digits) and its bits, so that
// two floats compare equal as strings exactly when they are the same bits.
std::string Bits(float value);

// All six columns of row i are 0 (and not -0).
bool RowIsZero(const HourTable& table, int i);

// What `run` raises, as one line: "EOverflow: Floating point overflow, hour
// 6" (the failure's class, message and hour), or "no failure".
std::string FailureOf(const std::function<void()>& run);

// n / d as the model defines it: carried in x87 extended and rounded once to
// float. The stages divide in float instead (base/extended.h says why that
// gives the same bits); comparing with this checks that claim.
float QuotientInExtended(float n, float d);

}  // namespace varno::testing

#endif  // VARNO_TESTS_TESTING_MODEL_SUPPORT_H_
