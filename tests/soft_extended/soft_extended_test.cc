// The software extended type against the x87 unit: every operation, its edge
// table and generated operands, compared bit for bit (NaN bits included).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "soft_extended/x87_differential.h"

namespace varno::differential {
namespace {

// Cases per operation: VARNO_SOFT_EXTENDED_CASES from the environment, else
// the build's default (fewer under the sanitizers).
std::uint64_t CaseCount() {
  if (const char* text = std::getenv("VARNO_SOFT_EXTENDED_CASES")) {
    return std::strtoull(text, nullptr, 10);
  }
  return VARNO_SOFT_EXTENDED_DEFAULT_CASES;
}

class SoftExtendedX87 : public testing::TestWithParam<Operation> {};

TEST_P(SoftExtendedX87, GivesTheUnitsBits) {
  const Outcome outcome = differential::Run(GetParam(), CaseCount(), 19);
  std::printf("%-12s %12llu cases, %llu mismatches\n", std::string(Name(GetParam())).c_str(),
              static_cast<unsigned long long>(outcome.cases),
              static_cast<unsigned long long>(outcome.mismatches));
  for (const std::string& mismatch : outcome.first_mismatches) ADD_FAILURE() << mismatch;
  EXPECT_EQ(outcome.mismatches, 0u);
  EXPECT_GE(outcome.cases, CaseCount());
}

INSTANTIATE_TEST_SUITE_P(EveryOperation, SoftExtendedX87, testing::ValuesIn(kOperations),
                         [](const testing::TestParamInfo<Operation>& operation) {
                           return std::string(Name(operation.param));
                         });

}  // namespace
}  // namespace varno::differential
