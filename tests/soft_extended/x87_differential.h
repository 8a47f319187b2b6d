// SoftExtended (base/soft_extended.h) held to the x87 unit itself, in the
// manner of TestFloat: each operation run on generated operands by both, the
// result bits compared. Only where the unit exists (x86).
#ifndef VARNO_TESTS_SOFT_EXTENDED_X87_DIFFERENTIAL_H_
#define VARNO_TESTS_SOFT_EXTENDED_X87_DIFFERENTIAL_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace varno::differential {

enum class Operation {
  kAdd,
  kSubtract,
  kMultiply,
  kDivide,
  kNegate,
  kCompare,  // ==, <, <=, unordered, and the NaN and infinity tests
  kFromFloat,
  kFromDouble,
  kFromInt64,
  kFromUint64,
  kToFloat,
  kToDouble,
  kToInt64,  // fistp
};

inline constexpr Operation kOperations[] = {
    Operation::kAdd,       Operation::kSubtract,   Operation::kMultiply,  Operation::kDivide,
    Operation::kNegate,    Operation::kCompare,    Operation::kFromFloat, Operation::kFromDouble,
    Operation::kFromInt64, Operation::kFromUint64, Operation::kToFloat,   Operation::kToDouble,
    Operation::kToInt64,
};

std::string_view Name(Operation operation);

struct Outcome {
  std::uint64_t cases = 0;
  std::uint64_t mismatches = 0;
  std::vector<std::string> first_mismatches;  // operands, the unit's bits, ours
};

// `count` generated cases of `operation` from `seed`, after the edge table of
// the operation (every pair of edge values for the binary ones), with the
// unit at the model's precision and rounding (base/fpu.h).
Outcome Run(Operation operation, std::uint64_t count, std::uint64_t seed);

}  // namespace varno::differential

#endif  // VARNO_TESTS_SOFT_EXTENDED_X87_DIFFERENTIAL_H_
