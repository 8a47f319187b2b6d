// Checks the result file's real field for arbitrary floats: the 23-character
// form, the sign, and digits that agree with the exact decimal expansion but
// for at most one unit in the last of the 15 digits.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/fuzz_check.h"
#include "io/real_field.h"
#include "tests/testing/exact_decimal.h"

namespace {

using varno::fuzzing::Check;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < sizeof(std::uint32_t)) return 0;
  std::uint32_t bits;
  std::memcpy(&bits, data, sizeof bits);
  const float value = std::bit_cast<float>(bits);

  char field[varno::kRealFieldWidth];
  varno::FormatRealField(value, field);
  const std::string text(field, sizeof field);
  if (std::isnan(value)) {
    Check(text == std::string(20, ' ') + "Nan");
    return 0;
  }
  if (std::isinf(value)) {
    Check(text == std::string(19, ' ') + (value < 0 ? "-Inf" : "+Inf"));
    return 0;
  }
  Check(text[0] == (std::signbit(value) && value != 0 ? '-' : ' '));
  Check(IsDigit(text[1]) && text[2] == '.' && text[17] == 'E');
  Check(text[18] == '+' || text[18] == '-');
  for (std::size_t k = 3; k < 17; ++k) Check(IsDigit(text[k]));
  for (std::size_t k = 19; k < 23; ++k) Check(IsDigit(text[k]));
  if (value == 0) {
    Check(text == " 0.00000000000000E+0000");
    return 0;
  }
  Check(text[1] != '0');
  const std::string exact = varno::testing::ExactField(std::fabs(value));
  const std::string magnitude = " " + text.substr(1);
  Check(magnitude == exact || varno::testing::OneUnitApart(magnitude, exact));
  return 0;
}
