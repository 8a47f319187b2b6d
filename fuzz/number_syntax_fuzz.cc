// The number syntax of the climate file against an exact reference.
//
// Input: byte 0 picks the decimal separator (full stop, comma, or the
// two-byte U+066B); the rest is the field text. For every text:
//  - ExtendedFromChars (with its short road for plain decimals) and the
//    general reading give the same answer: failure kind, stop, and value bit
//    for bit;
//  - a grammar written out here independently decides whether the text is a
//    number, and if not, which failure it is and where the reading stops: blanks, a sign, digits
//    with at most one separator (at least one of the two), an exponent "E"/"e" with a sign and
//    digits (read only while the exponent is below 500), blanks, and a NUL ending the text;
//  - a number's value is the exact rational M x 10^P of its digits; the
//    reader accumulates and scales in extended precision, not correctly
//    rounded, so it may be off by the roundings it makes: two for each digit
//    past the first 19 and six for the scaling, of 2^-64 each, relative.
//    Checked with big integers. A negative power of ten of magnitude 5120 or
//    more gives 0 by rule. Below the extended range (subnormal or zero
//    results) only the order of magnitude is checked; a text the reader
//    refuses as beyond the extended range must be beyond it.
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "io/number_reader.h"
#include "tests/testing/long_double_bridge.h"

namespace {

using varno::fuzzing::Check;
using varno::fuzzing::PickSeparator;

// A non-negative integer, base 2^32, least significant limb first.
class Big {
 public:
  explicit Big(std::uint64_t v = 0) {
    while (v != 0) {
      limbs_.push_back(static_cast<std::uint32_t>(v));
      v >>= 32;
    }
  }
  void MulSmall(std::uint32_t f) {
    std::uint64_t carry = 0;
    for (std::uint32_t& l : limbs_) {
      const std::uint64_t p = std::uint64_t{l} * f + carry;
      l = static_cast<std::uint32_t>(p);
      carry = p >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    Trim();
  }
  void AddSmall(std::uint32_t a) {
    std::uint64_t carry = a;
    for (std::size_t k = 0; carry != 0; ++k) {
      if (k == limbs_.size()) limbs_.push_back(0);
      const std::uint64_t s = std::uint64_t{limbs_[k]} + carry;
      limbs_[k] = static_cast<std::uint32_t>(s);
      carry = s >> 32;
    }
  }
  void MulPow10(std::int64_t n) {
    for (; n >= 9; n -= 9) MulSmall(1000000000u);
    for (; n > 0; --n) MulSmall(10);
  }
  void ShiftLeft(std::int64_t bits) {
    if (limbs_.empty() || bits == 0) return;
    const auto whole = static_cast<std::size_t>(bits / 32);
    const int rest = static_cast<int>(bits % 32);
    limbs_.insert(limbs_.begin(), whole, 0);
    if (rest != 0) {
      std::uint32_t carry = 0;
      for (std::size_t k = whole; k < limbs_.size(); ++k) {
        const std::uint32_t l = limbs_[k];
        limbs_[k] = (l << rest) | carry;
        carry = l >> (32 - rest);
      }
      if (carry != 0) limbs_.push_back(carry);
    }
  }
  bool IsZero() const { return limbs_.empty(); }
  // -1, 0, 1.
  friend int Compare(const Big& a, const Big& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (std::size_t k = a.limbs_.size(); k-- > 0;) {
      if (a.limbs_[k] != b.limbs_[k]) return a.limbs_[k] < b.limbs_[k] ? -1 : 1;
    }
    return 0;
  }
  // |a - b|.
  friend Big Distance(const Big& a, const Big& b) {
    const bool a_larger = Compare(a, b) >= 0;
    const Big& x = a_larger ? a : b;
    const Big& y = a_larger ? b : a;
    Big d = x;
    std::int64_t borrow = 0;
    for (std::size_t k = 0; k < d.limbs_.size(); ++k) {
      std::int64_t v = std::int64_t{d.limbs_[k]} - borrow - (k < y.limbs_.size() ? y.limbs_[k] : 0);
      borrow = v < 0 ? 1 : 0;
      if (v < 0) v += std::int64_t{1} << 32;
      d.limbs_[k] = static_cast<std::uint32_t>(v);
    }
    d.Trim();
    return d;
  }

 private:
  void Trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }
  std::vector<std::uint32_t> limbs_;
};

// What the grammar makes of a text.
struct Parsed {
  bool valid = false;
  varno::NumberError error = varno::NumberError::kNone;  // when not valid
  std::size_t stop = 0;  // where the reading stops: the end, or the failure's place
  bool negative = false;
  std::string digits;      // every mantissa digit, in order
  std::int64_t power = 0;  // value = digits x 10^power
};

Parsed Grammar(std::string_view text, std::string_view separator) {
  Parsed out;
  const std::size_t nul = text.find('\0');
  if (nul != std::string_view::npos) text = text.substr(0, nul);
  std::size_t i = 0;
  const auto digit = [&](std::size_t k) {
    return k < text.size() && text[k] >= '0' && text[k] <= '9';
  };
  while (i < text.size() && text[i] == ' ') ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) out.negative = text[i++] == '-';
  bool any = false;
  while (digit(i)) {
    out.digits += text[i++];
    any = true;
  }
  std::int64_t fraction = 0;
  if (text.substr(i, separator.size()) == separator) {
    i += separator.size();
    any = true;
    while (digit(i)) {
      out.digits += text[i++];
      ++fraction;
    }
  }
  if (!any) {
    out.error = varno::NumberError::kNoDigits;
    out.stop = 0;
    return out;
  }
  std::int64_t exponent = 0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    while (digit(i) && exponent < 500) exponent = exponent * 10 + (text[i++] - '0');
    if (negative) exponent = -exponent;
  }
  while (i < text.size() && text[i] == ' ') ++i;
  out.valid = i == text.size();
  if (!out.valid) out.error = varno::NumberError::kTrailingText;
  out.stop = i;
  out.power = exponent - fraction;
  return out;
}

// log10 of digits x 10^power, roughly (digits not all zero).
double RoughLog10(const std::string& digits, std::int64_t power) {
  const std::size_t first = digits.find_first_not_of('0');
  double lead = 0;
  for (std::size_t k = first; k < digits.size() && k < first + 17; ++k)
    lead = lead * 10 + (digits[k] - '0');
  const auto length = static_cast<double>(digits.size() - first);
  return std::log10(lead) - static_cast<double>(std::min<std::size_t>(17, digits.size() - first)) +
         length + static_cast<double>(power);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto separator = PickSeparator(data[0]);
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const char* const first = text.data();
  const char* const last = first + text.size();

  varno::Extended general{};
  const varno::NumberResult general_result =
      varno::number_reader_internal::ReadGeneral(first, last, general, separator);
  varno::Extended extended{};
  const varno::NumberResult result = varno::ExtendedFromChars(first, last, extended, separator);
  Check(result.error == general_result.error && result.ptr == general_result.ptr);
  const bool ok = result.error == varno::NumberError::kNone;
  if (ok) Check(std::memcmp(&extended, &general, 10) == 0);
  // Checked below with long double arithmetic, which holds it exactly.
  const long double value = varno::testing::ToLongDouble(extended);

  const Parsed parsed = Grammar(text, separator.View());
  if (!parsed.valid) {
    Check(result.error == parsed.error);
    Check(result.ptr == first + parsed.stop);
    return 0;
  }
  // A valid text reads to its end (its NUL, if it has one).
  Check(result.ptr == first + parsed.stop);
  const bool zero = parsed.digits.find_first_not_of('0') == std::string::npos;
  if (!ok) {
    // Refused although the syntax holds: only for a value beyond the range.
    Check(result.error == varno::NumberError::kOutOfRange);
    Check(!zero && RoughLog10(parsed.digits, parsed.power) > 4932.07);
    return 0;
  }
  Check(!std::isnan(value) && !std::isinf(value));
  Check(std::signbit(value) == parsed.negative);
  // Zero digits give zero, and so does the rule that a negative power of
  // ten of magnitude 5120 or more gives 0, whatever the digits.
  if (zero || parsed.power <= -5120) {
    Check(value == 0);
    return 0;
  }
  const long double magnitude = std::fabs(value);
  if (magnitude < LDBL_MIN) {
    // Subnormal or zero: the exact value is below the extended range too.
    Check(RoughLog10(parsed.digits, parsed.power) < -4931.0);
    return 0;
  }
  // magnitude = m x 2^e with a 64-bit m.
  int e2;
  const long double fraction = std::frexp(magnitude, &e2);
  const auto m = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
  const std::int64_t e = e2 - 64;
  // Both sides times 2^max(-e,0) x 10^max(-P,0), as integers.
  Big read(m);
  read.ShiftLeft(std::max<std::int64_t>(e, 0));
  read.MulPow10(std::max<std::int64_t>(-parsed.power, 0));
  Big exact;
  for (const char d : parsed.digits) {
    exact.MulSmall(10);
    exact.AddSmall(static_cast<std::uint32_t>(d - '0'));
  }
  exact.MulPow10(std::max<std::int64_t>(parsed.power, 0));
  exact.ShiftLeft(std::max<std::int64_t>(-e, 0));
  // |read - exact| x 2^64 <= roundings x exact.
  const std::int64_t past_exact =
      std::max<std::int64_t>(0, static_cast<std::int64_t>(parsed.digits.size()) - 19);
  Big error = Distance(read, exact);
  error.ShiftLeft(64);
  Big allowed = exact;
  allowed.MulSmall(static_cast<std::uint32_t>(2 * past_exact + 6 + 2));
  Check(Compare(error, allowed) <= 0);
  return 0;
}
