// The 23-character real field: fields of typical mould indices, the forms of zero
// and of the non-finite values, the 15-digit rounding with its carry into
// the exponent, and a sweep of floats against their exact decimal digits.
#include "io/real_field.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "io/real_field_internal.h"
#include "model/iso_tables.h"
#include "tests/testing/exact_decimal.h"
#include "tests/testing/long_double_bridge.h"

namespace varno {
namespace {

using testing::ExactField;
using testing::OneUnitApart;

std::string Field(float value) {
  char out[kRealFieldWidth + 8];
  std::memset(out, '#', sizeof out);
  FormatRealField(value, out);
  // Nothing is written past the 23 characters.
  EXPECT_EQ(std::string(out + kRealFieldWidth, 8), std::string(8, '#'));
  return std::string(out, kRealFieldWidth);
}

std::string ExtendedField(long double value) {
  char out[kRealFieldWidth];
  FormatExtendedRealField(testing::FromLongDouble(value), out);
  return std::string(out, kRealFieldWidth);
}

float FloatFromBits(std::uint32_t bits) { return std::bit_cast<float>(bits); }

struct FieldCase {
  float value;
  const char* field;
};

TEST(RealFieldTest, WritesTypicalMouldIndices) {
  const FieldCase cases[] = {
      {0.5f, " 5.00000000000000E-0001"},
      {12.5f, " 1.25000000000000E+0001"},  // scaled value 10 or more
      {-0.25f, "-2.50000000000000E-0001"},
      {1.0f, " 1.00000000000000E+0000"},
      {10.0f, " 1.00000000000000E+0001"},
      {1e10f, " 1.00000000000000E+0010"},
      // Digits that stop at a 5 in the 16th place round up.
      {311.6846923828125f, " 3.11684692382813E+0002"},
      {-311.6846923828125f, "-3.11684692382813E+0002"},
      // One wet hour over the six class durations.
      {1.0f / 24.0f, " 4.16666679084301E-0002"},
      {1.0f / 168.0f, " 5.95238106325269E-0003"},
      {1.0f / 336.0f, " 2.97619053162634E-0003"},
      {1.0f / 672.0f, " 1.48809526581317E-0003"},
      {1.0f / 1344.0f, " 7.44047632906586E-0004"},
      {1.0f / 2016.0f, " 4.96031774673611E-0004"},
      {-1.0f / 24.0f, "-4.16666679084301E-0002"},
      {0.0f, " 0.00000000000000E+0000"},
      {-0.0f, " 0.00000000000000E+0000"},
      {FLT_MAX, " 3.40282346638529E+0038"},
      {-FLT_MAX, "-3.40282346638529E+0038"},
      {FLT_MIN, " 1.17549435082229E-0038"},
      {FloatFromBits(1), " 1.40129846432482E-0045"},  // smallest subnormal
      {-FloatFromBits(1), "-1.40129846432482E-0045"},
      {FloatFromBits(0x007FFFFF), " 1.17549421069244E-0038"},  // largest subnormal
      {std::numeric_limits<float>::infinity(), "                   +Inf"},
      {-std::numeric_limits<float>::infinity(), "                   -Inf"},
      {std::numeric_limits<float>::quiet_NaN(), "                    Nan"},
      {-std::numeric_limits<float>::quiet_NaN(), "                    Nan"},
      {std::numeric_limits<float>::signaling_NaN(), "                    Nan"},
  };
  for (const FieldCase& c : cases) {
    EXPECT_EQ(Field(c.value), c.field) << std::hexfloat << c.value;
    EXPECT_EQ(ExtendedField(static_cast<long double>(c.value)), c.field)
        << std::hexfloat << c.value;
  }
}

// No float lies close enough below a power of ten for its 15 digits to carry
// into the exponent; extended values do, and the rule is the same.
TEST(RealFieldTest, FifteenDigitRoundingCarriesIntoTheExponent) {
  const std::pair<long double, const char*> cases[] = {
      {9.99999999999999999L, " 1.00000000000000E+0001"},
      {9.999999999999995L, " 1.00000000000000E+0001"},  // 16th digit 5
      {9.999999999999994L, " 9.99999999999999E+0000"},  // 16th digit 4
      {-99999.99999999999L, "-1.00000000000000E+0005"},
      {0.9999999999999999L, " 1.00000000000000E+0000"},
      {1.0000000000000049L, " 1.00000000000000E+0000"},
      {1.000000000000005L, " 1.00000000000001E+0000"},
      {15.99999999999999999L, " 1.60000000000000E+0001"},
      {testing::ExtendedMax(), " 1.18973149535723E+4932"},
      {testing::ExtendedTrueMin(), " 3.64519953188247E-4951"},
      {std::numeric_limits<long double>::infinity(), "                   +Inf"},
      {std::numeric_limits<long double>::quiet_NaN(), "                    Nan"},
      {-0.0L, " 0.00000000000000E+0000"},
  };
  for (const auto& [value, field] : cases) {
    EXPECT_EQ(ExtendedField(value), field) << static_cast<double>(value);
  }
}

TEST(RealFieldTest, AgreesWithTheExactDigitsUpToOneInTheLastDigit) {
  std::vector<float> values;
  // Structured: every power of two, the floats around each power of ten,
  // small integers, and mould indices k / duration.
  for (int p = -149; p <= 127; ++p) values.push_back(std::ldexp(1.0f, p));
  for (int p = -45; p <= 38; ++p) {
    const float near = std::strtof(("1e" + std::to_string(p)).c_str(), nullptr);
    float below = near;
    float above = near;
    for (int k = 0; k < 4; ++k) {
      values.push_back(below = std::nextafter(below, 0.0f));
      values.push_back(above = std::nextafter(above, FLT_MAX));
    }
    values.push_back(near);
  }
  for (int k = 1; k <= 20000; ++k) values.push_back(static_cast<float>(k));
  for (const std::int32_t hours : kClassHours) {
    const auto duration = static_cast<float>(hours);
    for (int k = 1; k <= 5000; ++k) values.push_back(static_cast<float>(k) / duration);
  }
  values.push_back(FLT_MAX);
  for (std::uint32_t bits = 1; bits < 2000; ++bits) values.push_back(FloatFromBits(bits));
  // Random bit patterns of positive finite floats.
  std::mt19937 random(20240611);
  while (values.size() < 400000) {
    const std::uint32_t bits = random() & 0x7FFFFFFFu;
    if (bits != 0 && bits < 0x7F800000u) values.push_back(FloatFromBits(bits));
  }

  std::size_t last_digit_differs = 0;
  for (const float value : values) {
    if (value == 0.0f) continue;  // below the smallest subnormal
    const std::string field = Field(value);
    ASSERT_EQ(Field(-value), "-" + field.substr(1)) << std::hexfloat << value;
    ASSERT_EQ(ExtendedField(static_cast<long double>(value)), field) << std::hexfloat << value;
    const std::string exact = ExactField(value);
    if (field == exact) continue;
    ASSERT_TRUE(OneUnitApart(field, exact))
        << std::hexfloat << value << ": " << field << " against exact " << exact;
    ++last_digit_differs;
  }
  const double rate = static_cast<double>(last_digit_differs) / static_cast<double>(values.size());
  std::cout << "last digit differs from the exact expansion for " << last_digit_differs << " of "
            << values.size() << " floats\n";
  ::testing::Test::RecordProperty("last_digit_differs", static_cast<int>(last_digit_differs));
  EXPECT_LT(rate, 1e-3);
}

}  // namespace
}  // namespace varno
