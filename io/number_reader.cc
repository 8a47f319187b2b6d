#include "io/number_reader.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "base/errors.h"
#include "base/extended.h"
#include "io/powers_of_ten.h"

namespace varno {

namespace {

// Exponent digits are read only while the exponent so far is below this.
constexpr int kExponentLimit = 500;
// A negative power of at least this magnitude gives 0.
constexpr std::int64_t kNegativePowerZero = 5120;
// While the accumulated integer stays at or below this, one more digit keeps
// it below 2^64, where unsigned integer arithmetic is exactly what extended
// arithmetic would give.
constexpr std::uint64_t kExactAccumulationLimit =
    (std::numeric_limits<std::uint64_t>::max() - 9) / 10;

// The digits of the mantissa, accumulated as value * 10 + digit: exactly in
// an unsigned integer while possible, then in extended precision with both
// the product and the sum rounded.
class Accumulator {
 public:
  void Add(unsigned digit) {
    if (!extended_) {
      if (integer_ <= kExactAccumulationLimit) {
        integer_ = integer_ * 10 + digit;
        return;
      }
      extended_ = true;
      value_ = static_cast<Extended>(integer_);
    }
    value_ = value_ * Extended(10);
    value_ = value_ + static_cast<Extended>(digit);
  }
  Extended Value() const { return extended_ ? value_ : static_cast<Extended>(integer_); }

 private:
  std::uint64_t integer_ = 0;
  Extended value_ = Extended(0);
  bool extended_ = false;
};

}  // namespace

namespace number_reader_internal {

NumberResult ReadGeneral(const char* first, const char* last, Extended& value,
                         const DecimalSeparator& separator) {
  const char* p = first;
  const char* end = last;
  // (An empty range may have no data at all, which memchr must not see.)
  if (const void* nul =
          p == end ? nullptr : std::memchr(p, '\0', static_cast<std::size_t>(end - p))) {
    end = static_cast<const char*>(nul);
  }
  while (p < end && *p == ' ') ++p;

  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }

  Accumulator mantissa;
  bool read_any = false;
  while (p < end && IsDigit(*p)) {
    mantissa.Add(static_cast<unsigned>(*p++ - '0'));
    read_any = true;
  }
  std::int64_t fraction_digits = 0;
  const auto sep = separator.View();
  if (static_cast<std::size_t>(end - p) >= sep.size() &&
      std::memcmp(p, sep.data(), sep.size()) == 0) {
    p += sep.size();
    read_any = true;
    while (p < end && IsDigit(*p)) {
      mantissa.Add(static_cast<unsigned>(*p++ - '0'));
      ++fraction_digits;
    }
  }
  if (!read_any) return {first, NumberError::kNoDigits};

  std::int64_t exponent = 0;
  if (p < end && (*p == 'E' || *p == 'e')) {
    ++p;
    bool exponent_negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
      exponent_negative = *p == '-';
      ++p;
    }
    while (p < end && IsDigit(*p) && exponent < kExponentLimit) {
      exponent = exponent * 10 + (*p++ - '0');
    }
    if (exponent_negative) exponent = -exponent;
  }
  while (p < end && *p == ' ') ++p;
  if (p != end) return {p, NumberError::kTrailingText};

  Extended result = mantissa.Value();
  if (IsInf(result)) return {end, NumberError::kOutOfRange};
  const std::int64_t power = exponent - fraction_digits;
  if (power <= -kNegativePowerZero) {
    result = Extended(0);
  } else if (power != 0) {
    result = ScaleByPowerOfTen(result, power);
  }
  if (IsInf(result)) return {end, NumberError::kOutOfRange};
  value = negative ? -result : result;
  return {end, NumberError::kNone};
}

void ThrowStoreOverflow(int hour) { throw EOverflow(hour); }

}  // namespace number_reader_internal

}  // namespace varno
