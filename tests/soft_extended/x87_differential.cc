/*
 * Runs each SoftExtended operation beside the x87 unit on the same operands and compares the
 * result bits, counting cases and keeping the first few mismatches in an Outcome. Run sets the
 * unit's control state, seeds a Generator, goes through the operation's edge table (every pair for
 * binary operations), then draws `count` generated cases. The Check functions move operands
 * between SoftExtended and long double by copying bytes, compute both sides, and hand the two
 * results to one Checker that owns the counting. Generator draws from the Random stream, so one
 * seed always gives the same cases.
 */
#include "soft_extended/x87_differential.h"

#include <bit>
#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "base/fpu.h"
#include "base/soft_extended.h"

// Hardware and Soft copy bytes as the 80-bit layout: a 64-bit significand with an explicit integer
// bit, then 16 bits of sign and exponent. They are only right when long double is that format.
static_assert(LDBL_MANT_DIG == 64, "the reference is the x87 unit");

namespace varno::differential {

namespace {

// A biased exponent of kBias means 2^0: Make(false, kBias, kIntegerBit) is 1.0 and Make(false,
// kBias - 1, kIntegerBit) is 0.5.
constexpr int kBias = 16383;
// The format stores its integer bit, so a normal value has bit 63 set. Values without it are the
// unnormal and pseudo encodings of the edge table.
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
// Only this many mismatch descriptions are kept; the count goes on past it.
constexpr std::size_t kKeptMismatches = 8;

// --- The unit's side -------------------------------------------------------

long double Hardware(SoftExtended x) {
  // Starts at zero so that the bytes past the tenth, which neither copy writes, hold a defined
  // value.
  long double value = 0;
  std::memcpy(&value, &x.significand, 8);
  std::memcpy(reinterpret_cast<unsigned char*>(&value) + 8, &x.sign_exponent, 2);
  return value;
}

SoftExtended Soft(long double value) {
  SoftExtended x;
  std::memcpy(&x.significand, &value, 8);
  std::memcpy(&x.sign_exponent, reinterpret_cast<const unsigned char*>(&value) + 8, 2);
  return x;
}

// fistp converts with the unit's current rounding mode rather than the truncation of a C cast. The
// "t" constraint puts x on top of the stack, and the "st" clobber records that fistp pops it.
std::int64_t HardwareToInt64(long double x) {
  std::int64_t n;
  __asm__("fistpll %0" : "=m"(n) : "t"(x) : "st");
  return n;
}

// The six answers of the comparison case, as bits.
unsigned HardwareCompare(long double a, long double b) {
  // Bits: 1 equal, 2 less, 4 less or equal, 8 unordered, 16 `a` is a NaN, 32 `a` is infinite. For
  // a NaN against 1.0 that is 8 | 16 = 24.
  return (a == b ? 1u : 0u) | (a < b ? 2u : 0u) | (a <= b ? 4u : 0u) |
         (__builtin_isunordered(a, b) ? 8u : 0u) | (std::isnan(a) ? 16u : 0u) |
         (std::isinf(a) ? 32u : 0u);
}

// The same bit layout, so that a single integer comparison checks all six answers.
unsigned SoftCompare(SoftExtended a, SoftExtended b) {
  return (a == b ? 1u : 0u) | (a < b ? 2u : 0u) | (a <= b ? 4u : 0u) |
         (SoftUnordered(a, b) ? 8u : 0u) | (SoftIsNaN(a) ? 16u : 0u) | (SoftIsInf(a) ? 32u : 0u);
}

// --- Operands --------------------------------------------------------------

SoftExtended Make(bool sign, int exponent, std::uint64_t significand) {
  // The exponent is ORed under the sign bit, so it must lie in 0..0x7FFF or it would spill into
  // the sign.
  return SoftExtended::FromBits(significand,
                                static_cast<std::uint16_t>((sign ? 0x8000 : 0) | exponent));
}

// The values at the edges of every range the operations care about.
std::vector<SoftExtended> EdgeValues() {
  std::vector<SoftExtended> magnitudes = {
      Make(false, 0, 0),                               // zero
      Make(false, 0, 1),                               // smallest denormal
      Make(false, 0, 0x7FFFFFFFFFFFFFFFu),             // largest denormal
      Make(false, 0, 0x8000000000000001u),             // pseudo-denormal
      Make(false, 1, kIntegerBit),                     // smallest normal
      Make(false, 0x7FFE, ~std::uint64_t{0}),          // largest finite
      Make(false, 0x7FFF, kIntegerBit),                // infinity
      Make(false, 0x7FFF, 0xC000000000000000u),        // quiet NaN
      Make(false, 0x7FFF, 0xC000000000000001u),        // quiet NaN, payload
      Make(false, 0x7FFF, 0x8000000000000001u),        // signalling NaN
      Make(false, 0x7FFF, 0xBFFFFFFFFFFFFFFFu),        // signalling NaN, payload
      Make(false, 0x7FFF, 0),                          // pseudo-infinity
      Make(false, 0x7FFF, 0x4000000000000000u),        // pseudo-NaN
      Make(false, kBias, 0x4000000000000000u),         // unnormal
      Make(false, kBias, kIntegerBit),                 // 1
      Make(false, kBias, kIntegerBit | 1),             // 1 + ulp
      Make(false, kBias, ~std::uint64_t{0}),           // 2 - ulp
      Make(false, kBias - 1, kIntegerBit),             // 0.5
      Make(false, kBias, 0xC000000000000000u),         // 1.5
      Make(false, kBias + 1, 0xA000000000000000u),     // 2.5
      Make(false, kBias + 63, kIntegerBit),            // 2^63
      Make(false, kBias + 62, ~std::uint64_t{0}),      // 2^63 - 1
      Make(false, kBias + 62, ~std::uint64_t{0} - 1),  // below it
      Make(false, kBias + 64, kIntegerBit),            // 2^64
      Make(false, kBias + 127, 0xFFFFFF0000000000u),   // largest float
      Make(false, kBias + 127, 0xFFFFFF8000000000u),   // ... and its tie to infinity
      Make(false, kBias + 127, 0xFFFFFF7FFFFFFFFFu),   // ... just below the tie
      Make(false, kBias - 126, kIntegerBit),           // smallest normal float
      Make(false, kBias - 149, kIntegerBit),           // smallest denormal float
      Make(false, kBias - 150, kIntegerBit),           // its half
      Make(false, kBias - 150, kIntegerBit | 1),       // just above
      Make(false, kBias - 127, ~std::uint64_t{0}),     // rounds up to normal float
      Make(false, kBias + 1023, 0xFFFFFFFFFFFFF800u),  // largest double
      Make(false, kBias + 1023, 0xFFFFFFFFFFFFFC00u),  // ... and its tie to infinity
      Make(false, kBias - 1022, kIntegerBit),          // smallest normal double
      Make(false, kBias - 1074, kIntegerBit),          // smallest denormal double
      Make(false, kBias - 1075, kIntegerBit),          // its half
      Make(false, kBias - 1075, kIntegerBit | 1),      // just above
      Make(false, kBias - 1023, ~std::uint64_t{0}),    // rounds up to normal double
      Make(false, kBias + 3, 0xA000000000000000u),     // 10
      Make(false, kBias + 6, 0xC800000000000000u),     // 100
      Make(false, kBias + 7, 0xA800000000000000u),     // 168
      Make(false, kBias - 4, 0xCCCCCCCCCCCCCCCDu),     // 0.1
      Make(false, kBias + 1, 0xC90FDAA22168C235u),     // pi
  };
  // Each magnitude goes in with its negation, so every edge is tried with both signs.
  std::vector<SoftExtended> values;
  for (const SoftExtended& m : magnitudes) {
    values.push_back(m);
    values.push_back(-m);
  }
  values.push_back(Make(true, 0x7FFF, 0xC000000000000000u));  // the real indefinite
  return values;
}

// xoshiro256**: fast, and the same stream for the same seed everywhere.
class Random {
 public:
  // Each of the four state words is a splitmix64 output of the advancing seed, so nearby seeds
  // still give unrelated streams.
  explicit Random(std::uint64_t seed) {
    for (std::uint64_t& word : state_) {
      seed += 0x9E3779B97F4A7C15u;  // splitmix64
      std::uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
      word = z ^ (z >> 31);
    }
  }
  std::uint64_t Bits() {
    // The result comes from state_[1] before this call's update.
    const std::uint64_t result = std::rotl(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = std::rotl(state_[3], 45);
    return result;
  }
  // `n` must be positive: the modulo by zero is undefined.
  int Below(int n) { return static_cast<int>(Bits() % static_cast<std::uint64_t>(n)); }
  bool Coin() { return (Bits() & 1) != 0; }

 private:
  std::uint64_t state_[4];
};

// Draws operands shaped to reach the edge and rounding cases, from one Random stream, and holds
// the edge table for Run.
class Generator {
 public:
  explicit Generator(std::uint64_t seed) : random_(seed), edges_(EdgeValues()) {}

  // A significand with its integer bit set, shaped to reach the rounding
  // cases: random, near a halfway point at any precision, runs of ones and
  // zeros, small integers (whose sums and products tie exactly).
  std::uint64_t Significand() {
    // Cases 4 and 5 fall to the default, so a plain random significand comes two times in six.
    switch (random_.Below(6)) {
      case 0: {
        const int at = random_.Below(64);  // a halfway point below bit `at`
        const std::uint64_t low_mask = (std::uint64_t{2} << at) - 1;
        std::uint64_t s = (random_.Bits() & ~low_mask) | (std::uint64_t{1} << at);
        // Bit `at` is cleared again and bit at-1 set: for at = 3 the low four bits become 0100,
        // exactly half of the unit at bit 3. For at = 0 only bit 0 stays set.
        if (at != 0) s = (s & ~low_mask) | (std::uint64_t{1} << (at - 1));
        // From -2 to +2 around the halfway point; the unsigned subtraction wraps to give the
        // negative steps.
        s += static_cast<std::uint64_t>(random_.Below(5)) - 2;
        return s | kIntegerBit;
      }
      case 1: {
        const int from = random_.Below(64);
        const int to = random_.Below(64);
        // Ones from the lower of the two positions to the higher, both included: from 2 and to 5
        // give ~0 >> 58 = 0x3F, masked to 0x3C.
        std::uint64_t run = (~std::uint64_t{0} >> (63 - (from > to ? from : to))) &
                            ~((std::uint64_t{1} << (from < to ? from : to)) - 1);
        if (random_.Coin()) run = ~run;
        return run | kIntegerBit;
      }
      case 2: {
        const auto small = static_cast<std::uint64_t>(1 + random_.Below(4096));
        // The shift puts the top bit of 1..4096 at bit 63. For example, 3 has 62 leading zeros and
        // becomes 0xC000000000000000.
        return small << std::countl_zero(small);
      }
      case 3: {
        constexpr std::uint64_t kFixed[] = {kIntegerBit, kIntegerBit | 1, ~std::uint64_t{0},
                                            ~std::uint64_t{0} - 1, 0xC000000000000000u};
        return kFixed[random_.Below(5)];
      }
      default:
        return random_.Bits() | kIntegerBit;
    }
  }

  // Returns a biased exponent. It is spread uniformly two times in eight; otherwise it lands near
  // 1.0, near the denormals, near overflow, within 4 of a float or double edge, or at
  // kBias..kBias+65 for the integer conversions.
  int Exponent() {
    constexpr int kFloatEdges[] = {-150, -149, -126, 127, 128};
    constexpr int kDoubleEdges[] = {-1075, -1074, -1022, 1023, 1024};
    switch (random_.Below(8)) {
      case 0:
      case 1:
        return random_.Below(0x7FFF);
      case 2:
        return kBias + random_.Below(129) - 64;
      case 3:
        return random_.Below(70);
      case 4:
        return 0x7FFE - random_.Below(70);
      case 5:
        return kBias + kFloatEdges[random_.Below(5)] + random_.Below(9) - 4;
      case 6:
        return kBias + kDoubleEdges[random_.Below(5)] + random_.Below(9) - 4;
      default:
        return kBias + random_.Below(66);
    }
  }

  // The clamp keeps the exponent below the NaN and infinity exponent, so the result is always
  // finite. Partner can ask for exponents below 0 or above 0x7FFE.
  SoftExtended Finite(int exponent) {
    if (exponent < 0) exponent = 0;
    if (exponent > 0x7FFE) exponent = 0x7FFE;
    std::uint64_t significand = Significand();
    // Denormals, and now and then a pseudo-denormal.
    if (exponent == 0 && random_.Below(8) != 0) {
      // Seven times in eight the integer bit is cleared and the rest shifted down, giving a
      // denormal. Otherwise it stays set, giving a pseudo-denormal.
      significand = (significand & ~kIntegerBit) >> random_.Below(64);
    }
    return Make(random_.Coin(), exponent, significand);
  }

  SoftExtended Operand() {
    // Out of 64: 2 edge values, 2 raw 80-bit patterns (any encoding), 1 NaN or infinity, 1
    // exponent-0 pattern, and 58 finite values.
    const int pick = random_.Below(64);
    if (pick < 2)
      return edges_[static_cast<std::size_t>(random_.Below(static_cast<int>(edges_.size())))];
    if (pick < 4) {
      return SoftExtended::FromBits(random_.Bits(), static_cast<std::uint16_t>(random_.Bits()));
    }
    if (pick < 5) {  // a NaN or an infinity
      // An integer bit alone is an infinity; random bits under it give a NaN.
      std::uint64_t significand = random_.Coin() ? kIntegerBit : random_.Bits() | kIntegerBit;
      return Make(random_.Coin(), 0x7FFF, significand);
    }
    if (pick < 6) return Make(random_.Coin(), 0, random_.Bits() >> random_.Below(64));
    return Finite(Exponent());
  }

  // A second operand: independent, or close to the first in exponent (sums
  // that cancel or just reach a tie), or placed so that the product or
  // quotient lands at the edges of the range.
  SoftExtended Partner(SoftExtended a, bool scaled) {
    // The sign bit is masked off, leaving the biased exponent.
    const int ea = a.sign_exponent & 0x7FFF;
    switch (random_.Below(4)) {
      case 0:
        return Operand();
      case 1: {
        SoftExtended b = Finite(ea + random_.Below(141) - 70);
        if (random_.Below(4) == 0) {
          // Makes the significands nearly equal, so that a sum or a difference cancels most of its
          // bits.
          b.significand = a.significand + static_cast<std::uint64_t>(random_.Below(9)) - 4;
        }
        return b;
      }
      case 2:
        if (scaled) {
          constexpr int kTargets[] = {0, 1, 64, 0x7FFE, kBias};
          const int target = kTargets[random_.Below(5)] + random_.Below(9) - 4;
          const int sign = random_.Coin() ? 1 : -1;  // for the product or the quotient
          // Products add exponents and quotients subtract them. For example, with ea = kBias and
          // target 64, the product's partner gets exponent 64, while the quotient's partner gets 2
          // * kBias - 64, so that a / b lands near 64.
          return Finite(sign > 0 ? target - ea + kBias : ea - target + kBias);
        }
        // For sums and comparisons: within 2 of a's exponent.
        return Finite(ea + random_.Below(5) - 2);
      default:
        return Finite(Exponent());
    }
  }

  std::uint64_t Integer() {
    // The random shift spreads the magnitudes over every bit length; one case in 16 is a fixed
    // edge.
    std::uint64_t bits = random_.Bits() >> random_.Below(64);
    if (random_.Below(16) == 0) {
      constexpr std::uint64_t kEdges[] = {0, 1, 0x7FFFFFFFFFFFFFFFu, kIntegerBit,
                                          ~std::uint64_t{0}};
      bits = kEdges[random_.Below(5)];
    }
    return bits;
  }

  // A float or double encoding: random bits, denormals, NaNs.
  std::uint64_t NarrowBits(int width, int fraction_bits) {
    // A shift by 64 would be undefined, so the full width is taken apart.
    const std::uint64_t all = width == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << width) - 1;
    std::uint64_t bits = random_.Bits() & all;
    // The exponent field sits between the sign and the fraction: for width 32 and 23 fraction
    // bits, 0x7FFFFFFF & ~0x7FFFFF = 0x7F800000.
    const std::uint64_t exponent_field = (all >> 1) & ~((std::uint64_t{1} << fraction_bits) - 1);
    switch (random_.Below(4)) {
      case 0:
        bits &= ~exponent_field;  // zero or denormal
        bits >>= random_.Below(fraction_bits);
        break;
      case 1:
        bits |= exponent_field;  // NaN or infinity
        // Half of these lose the fraction and become infinities.
        if (random_.Coin()) bits &= ~((std::uint64_t{1} << fraction_bits) - 1);
        break;
      default:
        break;
    }
    return bits;
  }

  const std::vector<SoftExtended>& Edges() const { return edges_; }

 private:
  Random random_;
  std::vector<SoftExtended> edges_;
};

// --- Checking --------------------------------------------------------------

std::string Hex(SoftExtended x) {
  char text[32];
  // Printed as 4 hex digits of sign and exponent, a colon, then 16 of significand.
  std::snprintf(text, sizeof text, "%04X:%016" PRIX64, x.sign_exponent, x.significand);
  return text;
}

std::string Hex(std::uint64_t x) {
  char text[24];
  std::snprintf(text, sizeof text, "%016" PRIX64, x);
  return text;
}

// Compares bits, not values, so NaN payloads and the sign of zero must match as well.
bool Same(SoftExtended a, SoftExtended b) {
  return a.significand == b.significand && a.sign_exponent == b.sign_exponent;
}

// Counts into an Outcome it does not own; that Outcome must outlive the Checker.
class Checker {
 public:
  explicit Checker(Outcome& outcome) : outcome_(outcome) {}

  // `describe` gives the operands' text, made only for a mismatch.
  template <typename T, typename Describe>
  void Check(bool same, const Describe& describe, const T& unit, const T& soft) {
    // Every case is counted, so Outcome::cases includes the edge table.
    ++outcome_.cases;
    if (same) return;
    ++outcome_.mismatches;
    // The description is built only for the mismatches that are kept.
    if (outcome_.first_mismatches.size() < kKeptMismatches) {
      outcome_.first_mismatches.push_back(describe() + " -> x87 " + Hex(unit) + ", soft " +
                                          Hex(soft));
    }
  }

 private:
  Outcome& outcome_;
};

void CheckBinary(Operation operation, SoftExtended a, SoftExtended b, Checker& checker) {
  const long double x = Hardware(a);
  const long double y = Hardware(b);
  const auto operands = [&] { return Hex(a) + " " + std::string(Name(operation)) + " " + Hex(b); };
  if (operation == Operation::kCompare) {
    const unsigned unit = HardwareCompare(x, y);
    const unsigned soft = SoftCompare(a, b);
    // The six answers are widened to 64 bits so that Hex can print them like any other result.
    checker.Check(unit == soft, operands, std::uint64_t{unit}, std::uint64_t{soft});
    return;
  }
  long double r = 0;
  SoftExtended s;
  switch (operation) {
    case Operation::kAdd:
      r = x + y;
      s = a + b;
      break;
    case Operation::kSubtract:
      r = x - y;
      s = a - b;
      break;
    case Operation::kMultiply:
      r = x * y;
      s = a * b;
      break;
    default:
      r = x / y;
      s = a / b;
      break;
  }
  // The unit's result is turned back into an encoding so that both sides compare as bits.
  const SoftExtended unit = Soft(r);
  checker.Check(Same(unit, s), operands, unit, s);
}

void CheckUnary(Operation operation, SoftExtended a, Checker& checker) {
  const long double x = Hardware(a);
  const auto operand = [&] { return std::string(Name(operation)) + " " + Hex(a); };
  switch (operation) {
    case Operation::kNegate: {
      const SoftExtended unit = Soft(-x);
      const SoftExtended soft = -a;
      checker.Check(Same(unit, soft), operand, unit, soft);
      break;
    }
    case Operation::kToFloat: {
      const auto unit = std::uint64_t{std::bit_cast<std::uint32_t>(static_cast<float>(x))};
      const auto soft = std::uint64_t{std::bit_cast<std::uint32_t>(static_cast<float>(a))};
      checker.Check(unit == soft, operand, unit, soft);
      break;
    }
    case Operation::kToDouble: {
      const auto unit = std::bit_cast<std::uint64_t>(static_cast<double>(x));
      const auto soft = std::bit_cast<std::uint64_t>(static_cast<double>(a));
      checker.Check(unit == soft, operand, unit, soft);
      break;
    }
    // From Run, only kToInt64 reaches here.
    default: {
      const auto unit = static_cast<std::uint64_t>(HardwareToInt64(x));
      const auto soft = static_cast<std::uint64_t>(SoftToInt64(a));
      checker.Check(unit == soft, operand, unit, soft);
      break;
    }
  }
}

void CheckFrom(Operation operation, std::uint64_t bits, Checker& checker) {
  long double unit = 0;
  SoftExtended soft;
  switch (operation) {
    case Operation::kFromFloat: {
      const float f = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
      unit = static_cast<long double>(f);
      soft = SoftExtended(f);
      break;
    }
    case Operation::kFromDouble: {
      const double d = std::bit_cast<double>(bits);
      unit = static_cast<long double>(d);
      soft = SoftExtended(d);
      break;
    }
    case Operation::kFromInt64: {
      const auto n = static_cast<std::int64_t>(bits);
      unit = static_cast<long double>(n);
      soft = SoftExtended(n);
      break;
    }
    // kFromUint64.
    default:
      unit = static_cast<long double>(bits);
      soft = SoftExtended(bits);
      break;
  }
  checker.Check(
      Same(Soft(unit), soft), [&] { return std::string(Name(operation)) + " " + Hex(bits); },
      Soft(unit), soft);
}

bool IsBinary(Operation operation) {
  return operation == Operation::kAdd || operation == Operation::kSubtract ||
         operation == Operation::kMultiply || operation == Operation::kDivide ||
         operation == Operation::kCompare;
}

}  // namespace

// These names are the test names and the operation arguments that the campaign matches.
std::string_view Name(Operation operation) {
  switch (operation) {
    case Operation::kAdd:
      return "add";
    case Operation::kSubtract:
      return "subtract";
    case Operation::kMultiply:
      return "multiply";
    case Operation::kDivide:
      return "divide";
    case Operation::kNegate:
      return "negate";
    case Operation::kCompare:
      return "compare";
    case Operation::kFromFloat:
      return "from_float";
    case Operation::kFromDouble:
      return "from_double";
    case Operation::kFromInt64:
      return "from_int64";
    case Operation::kFromUint64:
      return "from_uint64";
    case Operation::kToFloat:
      return "to_float";
    case Operation::kToDouble:
      return "to_double";
    case Operation::kToInt64:
      return "to_int64";
  }
  return "?";
}

Outcome Run(Operation operation, std::uint64_t count, std::uint64_t seed) {
  // Must come before any long double arithmetic, so that the unit rounds at the model's precision
  // and mode.
  SetModelFloatingPoint();
  Outcome outcome;
  Checker checker(outcome);
  // The operation is mixed into the seed, so each operation has its own stream and one seed
  // reproduces them all.
  Generator generator(seed * 0x100000001B3u + static_cast<std::uint64_t>(operation));
  // Multiply and divide get partners placed so that the result lands at a range edge.
  const bool scaled = operation == Operation::kMultiply || operation == Operation::kDivide;
  const auto& edges = generator.Edges();
  switch (operation) {
    case Operation::kFromFloat:
    case Operation::kFromDouble: {
      const bool is_float = operation == Operation::kFromFloat;
      // No edge table here: these draw float or double encodings, not extended values.
      for (std::uint64_t i = 0; i < count; ++i) {
        CheckFrom(operation, is_float ? generator.NarrowBits(32, 23) : generator.NarrowBits(64, 52),
                  checker);
      }
      break;
    }
    case Operation::kFromInt64:
    case Operation::kFromUint64:
      for (std::uint64_t i = 0; i < count; ++i) CheckFrom(operation, generator.Integer(), checker);
      break;
    default:
      // The edge pairs come before the `count` generated cases and add to them, which is why the
      // test expects at least `count` cases.
      if (IsBinary(operation)) {
        for (const SoftExtended& a : edges) {
          for (const SoftExtended& b : edges) CheckBinary(operation, a, b, checker);
        }
        for (std::uint64_t i = 0; i < count; ++i) {
          const SoftExtended a = generator.Operand();
          const SoftExtended b = generator.Partner(a, scaled);
          // Swapping on odd cases puts generated partners first too, which matters for subtract,
          // divide and compare.
          if ((i & 1) != 0) {
            CheckBinary(operation, b, a, checker);
          } else {
            CheckBinary(operation, a, b, checker);
          }
        }
      } else {
        for (const SoftExtended& a : edges) CheckUnary(operation, a, checker);
        for (std::uint64_t i = 0; i < count; ++i) {
          CheckUnary(operation, generator.Operand(), checker);
        }
      }
      break;
  }
  return outcome;
}

}  // namespace varno::differential
