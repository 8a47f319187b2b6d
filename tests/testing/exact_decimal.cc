#include "tests/testing/exact_decimal.h"

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace varno::testing {

namespace {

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
}  // namespace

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

namespace {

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

}  // namespace

// True when the two fields are one unit apart in the 15th digit (also across
// a change of exponent, 9.99...9E+n against 1.00...0E+(n+1)).
bool OneUnitApart(const std::string& a, const std::string& b) {
  Parsed x = Parse(a);
  Parsed y = Parse(b);
  if (x.exponent > y.exponent) std::swap(x, y);
  if (x.exponent == y.exponent) return std::llabs(x.digits - y.digits) == 1;
  return y.exponent == x.exponent + 1 && y.digits * 10 - x.digits == 1;
}

}  // namespace varno::testing
