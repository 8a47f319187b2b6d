// The 23-character real field: the documented examples, the forms of zero
// and of the non-finite values, the 15-digit rounding with its carry into
// the exponent, and a sweep of floats against their exact decimal digits.
#include "io/real_field.h"

#include <gtest/gtest.h>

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

namespace varno {
namespace {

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
  FormatExtendedRealField(value, out);
  return std::string(out, kRealFieldWidth);
}

float FloatFromBits(std::uint32_t bits) { return std::bit_cast<float>(bits); }

struct FieldCase {
  float value;
  const char* field;
};

TEST(RealFieldTest, WritesTheDocumentedFields) {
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
    EXPECT_EQ(ExtendedField(c.value), c.field) << std::hexfloat << c.value;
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
      {LDBL_MAX, " 1.18973149535723E+4932"},
      {LDBL_TRUE_MIN, " 3.64519953188247E-4951"},
      {std::numeric_limits<long double>::infinity(), "                   +Inf"},
      {std::numeric_limits<long double>::quiet_NaN(), "                    Nan"},
      {-0.0L, " 0.00000000000000E+0000"},
  };
  for (const auto& [value, field] : cases) {
    EXPECT_EQ(ExtendedField(value), field) << static_cast<double>(value);
  }
}

// --- Exact decimal digits of a float, by big-integer arithmetic. ---

// A non-negative integer in base 10^9, least significant limb first.
class BigDecimal {
 public:
  explicit BigDecimal(std::uint32_t value) : limbs_{value % kBase} {
    if (value >= kBase) limbs_.push_back(value / kBase);
  }
  void Multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
      const std::uint64_t product = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(product % kBase);
      carry = product / kBase;
    }
    while (carry != 0) {
      limbs_.push_back(static_cast<std::uint32_t>(carry % kBase));
      carry /= kBase;
    }
  }
  std::string Digits() const {
    std::string text = std::to_string(limbs_.back());
    for (auto it = limbs_.rbegin() + 1; it != limbs_.rend(); ++it) {
      const std::string limb = std::to_string(*it);
      text += std::string(9 - limb.size(), '0') + limb;
    }
    return text;
  }

 private:
  static constexpr std::uint32_t kBase = 1000000000;
  std::vector<std::uint32_t> limbs_;
};

// value = 0.d1 d2 d3 ... x 10^(point): every digit of a positive finite float.
struct ExactDecimal {
  std::string digits;
  int point;
};

ExactDecimal ExactDigits(float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const int field = static_cast<int>(bits >> 23);
  std::uint32_t significand = bits & 0x7FFFFF;
  int power_of_two;
  if (field == 0) {
    power_of_two = -149;
  } else {
    significand |= 0x800000;
    power_of_two = field - 150;
  }
  BigDecimal number(significand);
  int power_of_ten = 0;
  if (power_of_two >= 0) {
    for (int k = 0; k < power_of_two; ++k) number.Multiply(2);
  } else {
    // m x 2^-k = m x 5^k / 10^k.
    for (int k = 0; k < -power_of_two; ++k) number.Multiply(5);
    power_of_ten = power_of_two;
  }
  std::string digits = number.Digits();
  return {digits, static_cast<int>(digits.size()) + power_of_ten};
}

// Adds one to the decimal string; returns true when it carried out of it.
bool Increment(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return false;
    }
    *it = '0';
  }
  digits.insert(digits.begin(), '1');
  digits.pop_back();
  return true;
}

// The field of a positive float from its exact digits: rounded to 18
// significant digits (nearest, ties to even), then to 15 by the 16th digit.
std::string ExactField(float value) {
  ExactDecimal exact = ExactDigits(value);
  std::string digits = exact.digits.substr(0, 18);
  digits.resize(18, '0');
  const std::string tail = exact.digits.size() > 18 ? exact.digits.substr(18) : "";
  bool up = false;
  if (!tail.empty()) {
    const bool beyond_half = tail.find_first_not_of('0', 1) != std::string::npos;
    up = tail[0] > '5' || (tail[0] == '5' && (beyond_half || (digits[17] - '0') % 2 == 1));
  }
  int exponent = exact.point - 1;
  if (up && Increment(digits)) ++exponent;
  std::string fifteen = digits.substr(0, 15);
  if (digits[15] >= '5' && Increment(fifteen)) ++exponent;

  std::string field = " " + fifteen.substr(0, 1) + "." + fifteen.substr(1) + "E";
  field += exponent < 0 ? '-' : '+';
  const std::string magnitude = std::to_string(std::abs(exponent));
  field += std::string(4 - magnitude.size(), '0') + magnitude;
  return field;
}

// The 15 digits as an integer and the exponent of a field.
struct Parsed {
  std::int64_t digits;
  int exponent;
};

Parsed Parse(const std::string& field) {
  const std::string digits = field.substr(1, 1) + field.substr(3, 14);
  const int magnitude = std::stoi(field.substr(19, 4));
  return {std::stoll(digits), field[18] == '-' ? -magnitude : magnitude};
}

// True when the two fields are one unit apart in the 15th digit (also across
// a change of exponent, 9.99...9E+n against 1.00...0E+(n+1)).
bool OneUnitApart(const std::string& a, const std::string& b) {
  Parsed x = Parse(a);
  Parsed y = Parse(b);
  if (x.exponent > y.exponent) std::swap(x, y);
  if (x.exponent == y.exponent) return std::llabs(x.digits - y.digits) == 1;
  return y.exponent == x.exponent + 1 && y.digits * 10 - x.digits == 1;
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
  for (const float duration : {24.0f, 168.0f, 336.0f, 672.0f, 1344.0f, 2016.0f}) {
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
    ASSERT_EQ(ExtendedField(value), field) << std::hexfloat << value;
    const std::string exact = ExactField(value);
    if (field == exact) continue;
    ASSERT_TRUE(OneUnitApart(field, exact))
        << std::hexfloat << value << ": " << field << " against exact " << exact;
    ++last_digit_differs;
  }
  const double rate = static_cast<double>(last_digit_differs) / values.size();
  std::cout << "last digit differs from the exact expansion for "
            << last_digit_differs << " of " << values.size() << " floats\n";
  ::testing::Test::RecordProperty("last_digit_differs", static_cast<int>(last_digit_differs));
  EXPECT_LT(rate, 1e-3);
}

}  // namespace
}  // namespace varno
