// Walks float bit patterns through the real-field writer and checks every
// field it gives:
//  - the layout: 23 characters and nothing written past them; a blank or
//    "-" (the sign of the value, zero of either sign with the blank), one
//    digit, ".", 14 digits, "E", the exponent's sign and four digits; zero as
//    " 0.00000000000000E+0000"; infinities and NaNs (every payload, either
//    sign) in their right-aligned forms;
//  - that the float entry point and the extended entry point give the same
//    23 characters for the float widened to extended;
//  - that the value the field reads back as, d.dddddddddddddd x 10^E, is
//    within half a unit of its 15th digit of the float's exact value,
//    measured exactly with integers. The format reaches its 15 digits
//    through 18 (rounded to nearest) and the 16th digit alone, so near a tie
//    the field may lie up to half a unit of the 18th digit beyond that
//    half unit, and the extended scaling adds less than one unit of the
//    18th digit more: a distance above 0.502 units is a failure; one above
//    0.5 is counted and reported. Where the distance is at least 0.498
//    units (the only place two roundings can disagree) the field is also
//    compared with the one the exact decimal digits give: they may differ
//    by one unit only within 0.0015 units of the tie.
//
//   real_field_walk [--stride N] [--threads N]
//
// With no options every one of the 2^32 patterns is checked, on as many
// threads as the machine has cores; --stride N checks every Nth pattern
// (and the ones at the edges: zeros, the subnormal limits, FLT_MIN, FLT_MAX,
// infinities, the first and last NaN). Prints its figures; exit code 0 when
// nothing failed, 1 otherwise, 2 on bad usage.
#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/fpu.h"
#include "io/real_field.h"
#include "io/real_field_internal.h"
#include "tests/testing/exact_decimal.h"

namespace {

using varno::kRealFieldWidth;

// The compiler's 128-bit integer, for the carries below.
__extension__ typedef unsigned __int128 Uint128;

// An unsigned integer of 256 bits, least significant limb first: enough for
// every numerator and denominator below (at most about 2^175).
struct U256 {
  std::uint64_t limb[4] = {0, 0, 0, 0};

  static U256 Of(std::uint64_t value) {
    U256 x;
    x.limb[0] = value;
    return x;
  }
  // *this * factor; false on overflow.
  bool Multiply(std::uint64_t factor) {
    Uint128 carry = 0;
    for (std::uint64_t& l : limb) {
      const Uint128 product = static_cast<Uint128>(l) * factor + carry;
      l = static_cast<std::uint64_t>(product);
      carry = product >> 64;
    }
    return carry == 0;
  }
  // *this * 2^bits; false on overflow.
  bool ShiftLeft(int bits) {
    while (bits >= 64) {
      if (limb[3] != 0) return false;
      limb[3] = limb[2];
      limb[2] = limb[1];
      limb[1] = limb[0];
      limb[0] = 0;
      bits -= 64;
    }
    if (bits == 0) return true;
    if ((limb[3] >> (64 - bits)) != 0) return false;
    for (int k = 3; k > 0; --k) limb[k] = (limb[k] << bits) | (limb[k - 1] >> (64 - bits));
    limb[0] <<= bits;
    return true;
  }
  friend bool operator<(const U256& a, const U256& b) {
    for (int k = 3; k >= 0; --k) {
      if (a.limb[k] != b.limb[k]) return a.limb[k] < b.limb[k];
    }
    return false;
  }
  // a - b for a >= b.
  friend U256 operator-(const U256& a, const U256& b) {
    U256 d;
    std::uint64_t borrow = 0;
    for (int k = 0; k < 4; ++k) {
      const std::uint64_t x = a.limb[k] - b.limb[k];
      const std::uint64_t y = x - borrow;
      borrow = (a.limb[k] < b.limb[k]) || (x < borrow) ? 1 : 0;
      d.limb[k] = y;
    }
    return d;
  }
  long double Approximate() const {
    long double x = 0;
    for (int k = 3; k >= 0; --k)
      x = x * 18446744073709551616.0L + static_cast<long double>(limb[k]);
    return x;
  }
};

// 5^k for k = 0..63 (5^63 < 2^147).
struct PowersOfFive {
  U256 power[64];
  PowersOfFive() {
    power[0] = U256::Of(1);
    for (int k = 1; k < 64; ++k) {
      power[k] = power[k - 1];
      power[k].Multiply(5);
    }
  }
};
const PowersOfFive kFive;

// The most patterns whose failure is printed.
constexpr int kMostPrinted = 20;

struct Figures {
  std::uint64_t checked = 0;
  std::uint64_t failed = 0;
  std::uint64_t nan = 0;
  std::uint64_t infinite = 0;
  std::uint64_t zero = 0;
  std::uint64_t subnormal = 0;
  std::uint64_t normal = 0;
  std::uint64_t beyond_half = 0;          // distance above 0.5 units (within 0.502)
  std::uint64_t near_tie = 0;             // distance at least 0.498: compared with the exact digits
  std::uint64_t exact_digits_differ = 0;  // of those, one unit from the exact-digit field
  long double largest_distance = 0;       // in units of the 15th digit
  long double largest_from_tie = 0;       // of the fields that differ from the exact digits
  std::uint32_t largest_at = 0;

  void Add(const Figures& o) {
    checked += o.checked;
    failed += o.failed;
    nan += o.nan;
    infinite += o.infinite;
    zero += o.zero;
    subnormal += o.subnormal;
    normal += o.normal;
    beyond_half += o.beyond_half;
    near_tie += o.near_tie;
    exact_digits_differ += o.exact_digits_differ;
    largest_from_tie = std::max(largest_from_tie, o.largest_from_tie);
    if (o.largest_distance > largest_distance) {
      largest_distance = o.largest_distance;
      largest_at = o.largest_at;
    }
  }
};

std::mutex g_print_mutex;
std::atomic<int> g_printed{0};

void Report(std::uint32_t bits, const char* what, const std::string& field) {
  if (g_printed.fetch_add(1) >= kMostPrinted) return;
  const std::lock_guard<std::mutex> lock(g_print_mutex);
  std::printf("FAIL 0x%08X (%.9g): %s: \"%s\"\n", bits,
              static_cast<double>(std::bit_cast<float>(bits)), what, field.c_str());
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The field's 15 digits as an integer and its exponent; false when the
// layout of a finite non-zero field is broken.
bool ParseFinite(const char* f, bool negative, std::uint64_t* digits, int* exponent) {
  if (f[0] != (negative ? '-' : ' ') || !IsDigit(f[1]) || f[1] == '0' || f[2] != '.' ||
      f[17] != 'E' || (f[18] != '+' && f[18] != '-')) {
    return false;
  }
  std::uint64_t n = static_cast<std::uint64_t>(f[1] - '0');
  for (int k = 3; k < 17; ++k) {
    if (!IsDigit(f[k])) return false;
    n = n * 10 + static_cast<std::uint64_t>(f[k] - '0');
  }
  int e = 0;
  for (int k = 19; k < 23; ++k) {
    if (!IsDigit(f[k])) return false;
    e = e * 10 + (f[k] - '0');
  }
  *digits = n;
  *exponent = f[18] == '-' ? -e : e;
  return true;
}

// The distance between N x 10^q and m x 2^e (m > 0), in units of 10^q, as
// an exact fraction num/den; false when the field is so far off that the
// numbers would not fit (a failure in itself).
bool Distance(std::uint64_t n, int q, std::uint32_t m, int e, U256* num, U256* den) {
  // m x 2^e / 10^q = a / b with a = m x 2^(e-q) or m, b = 5^q or 5^q x 2^(q-e),
  // or for q <= 0 a = m x 5^-q x 2^(e-q), b = 2^(q-e) as the signs allow.
  U256 a = U256::Of(m);
  U256 b = U256::Of(1);
  if (q < 0) {
    if (-q >= 64) return false;
    a = kFive.power[-q];
    if (!a.Multiply(m)) return false;
  } else if (q > 0) {
    if (q >= 64) return false;
    b = kFive.power[q];
  }
  const int two = e - q;
  if (two >= 0) {
    if (!a.ShiftLeft(two)) return false;
  } else {
    if (!b.ShiftLeft(-two)) return false;
  }
  U256 nb = b;
  if (!nb.Multiply(n)) return false;
  *num = a < nb ? nb - a : a - nb;
  *den = b;
  return true;
}

void CheckPattern(std::uint32_t bits, Figures& fig) {
  const float value = std::bit_cast<float>(bits);
  char field[kRealFieldWidth + 8];
  std::memset(field, '#', sizeof field);
  varno::FormatRealField(value, field);
  char extended[kRealFieldWidth];
  varno::FormatExtendedRealField(static_cast<varno::Extended>(value), extended);
  ++fig.checked;
  const std::string text(field, kRealFieldWidth);
  bool ok = true;
  auto fail = [&](const char* what) {
    if (ok) ++fig.failed;
    ok = false;
    Report(bits, what, text);
  };
  for (int k = kRealFieldWidth; k < kRealFieldWidth + 8; ++k) {
    if (field[k] != '#') fail("written past the 23 characters");
  }
  if (std::memcmp(field, extended, kRealFieldWidth) != 0) fail("the extended entry point differs");

  const std::uint32_t magnitude = bits & 0x7FFFFFFFu;
  const bool negative = (bits >> 31) != 0;
  if (magnitude > 0x7F800000u) {
    ++fig.nan;
    if (text != "                    Nan") fail("NaN form");
    return;
  }
  if (magnitude == 0x7F800000u) {
    ++fig.infinite;
    if (text != (negative ? "                   -Inf" : "                   +Inf"))
      fail("infinity form");
    return;
  }
  if (magnitude == 0) {
    ++fig.zero;
    if (text != " 0.00000000000000E+0000") fail("zero form");
    return;
  }
  const int biased = static_cast<int>(magnitude >> 23);
  std::uint32_t m = magnitude & 0x7FFFFFu;
  int e;
  if (biased == 0) {
    ++fig.subnormal;
    e = -149;
  } else {
    ++fig.normal;
    m |= 0x800000u;
    e = biased - 150;
  }
  std::uint64_t n;
  int exponent;
  if (!ParseFinite(field, negative, &n, &exponent)) return fail("layout");
  U256 num, den;
  if (!Distance(n, exponent - 14, m, e, &num, &den)) return fail("value far off");
  // distance = num / den units of the 15th digit.
  U256 limit_num = num;
  U256 limit_den = den;
  if (!limit_num.Multiply(1000) || !limit_den.Multiply(502) || limit_den < limit_num) {
    return fail("further than 0.502 units of the 15th digit");
  }
  U256 twice = num;
  twice.Multiply(2);
  if (den < twice) ++fig.beyond_half;
  const long double distance = num.Approximate() / den.Approximate();
  if (distance > fig.largest_distance) {
    fig.largest_distance = distance;
    fig.largest_at = bits;
  }
  // num x 1000 and den x 502 fitted, so these fit too.
  U256 tie_num = num;
  tie_num.Multiply(1000);
  U256 tie_den = den;
  tie_den.Multiply(498);
  if (!(tie_num < tie_den)) {
    ++fig.near_tie;
    std::string exact = varno::testing::ExactField(std::fabs(value));
    if (negative) exact[0] = '-';
    if (exact != text) {
      // The two roundings can part only where the extended scaling (less
      // than one unit of the 18th digit) moves the value across the tie.
      const long double from_tie = std::fabs(distance - 0.5L);
      if (from_tie > 0.0015L) {
        fail("differs from the exact-digit field away from a tie");
      } else if (varno::testing::OneUnitApart(" " + text.substr(1), " " + exact.substr(1))) {
        ++fig.exact_digits_differ;
        if (from_tie > fig.largest_from_tie) fig.largest_from_tie = from_tie;
      } else {
        fail(("more than one unit from the exact-digit field " + exact).c_str());
      }
    }
  }
}

// The patterns at the edges, checked whatever the stride.
constexpr std::uint32_t kEdges[] = {
    0x00000000u, 0x80000000u, 0x00000001u, 0x80000001u, 0x007FFFFFu, 0x807FFFFFu,
    0x00800000u, 0x80800000u, 0x7F7FFFFFu, 0xFF7FFFFFu, 0x7F800000u, 0xFF800000u,
    0x7F800001u, 0xFFFFFFFFu, 0x3F800000u, 0x3D2AAAABu,
};

}  // namespace

int main(int argc, char** argv) {
  std::uint64_t stride = 1;
  unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  for (int k = 1; k < argc; ++k) {
    const std::string option = argv[k];
    if ((option == "--stride" || option == "--threads") && k + 1 < argc) {
      const unsigned long long n = std::strtoull(argv[++k], nullptr, 10);
      if (n == 0) {
        std::fprintf(stderr, "%s must be at least 1\n", option.c_str());
        return 2;
      }
      if (option == "--stride") {
        stride = n;
      } else {
        threads = static_cast<unsigned>(n);
      }
    } else {
      std::fprintf(stderr, "usage: real_field_walk [--stride N] [--threads N]\n");
      return 2;
    }
  }

  const auto start = std::chrono::steady_clock::now();
  constexpr std::uint64_t kPatterns = std::uint64_t{1} << 32;
  const std::uint64_t count = (kPatterns + stride - 1) / stride;
  constexpr std::uint64_t kChunk = std::uint64_t{1} << 20;
  std::atomic<std::uint64_t> next{0};
  std::vector<Figures> figures(threads);
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      // The digits depend on the x87 precision and rounding, set per thread.
      varno::SetModelFloatingPoint();
      Figures& fig = figures[t];
      for (;;) {
        const std::uint64_t first = next.fetch_add(kChunk);
        if (first >= count) break;
        const std::uint64_t last = std::min(first + kChunk, count);
        for (std::uint64_t i = first; i < last; ++i) {
          CheckPattern(static_cast<std::uint32_t>(i * stride), fig);
        }
        if (stride == 1 && t == 0 && (first / kChunk) % 256 == 0) {
          std::fprintf(stderr, "%5.1f%%\r",
                       100.0 * static_cast<double>(first) / static_cast<double>(count));
        }
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  Figures total;
  for (const Figures& fig : figures) total.Add(fig);
  if (stride != 1) {
    varno::SetModelFloatingPoint();
    for (const std::uint32_t bits : kEdges) CheckPattern(bits, total);
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::printf("patterns checked     %llu (stride %llu, %u threads)\n",
              static_cast<unsigned long long>(total.checked),
              static_cast<unsigned long long>(stride), threads);
  std::printf("  normal             %llu\n", static_cast<unsigned long long>(total.normal));
  std::printf("  subnormal          %llu\n", static_cast<unsigned long long>(total.subnormal));
  std::printf("  zero               %llu\n", static_cast<unsigned long long>(total.zero));
  std::printf("  infinite           %llu\n", static_cast<unsigned long long>(total.infinite));
  std::printf("  NaN                %llu\n", static_cast<unsigned long long>(total.nan));
  std::printf("largest distance     %.6Lf units of the 15th digit, at 0x%08X\n",
              total.largest_distance, total.largest_at);
  std::printf("beyond half a unit   %llu (all within 0.502)\n",
              static_cast<unsigned long long>(total.beyond_half));
  std::printf("near a tie           %llu, of which %llu one unit from the exact-digit field\n",
              static_cast<unsigned long long>(total.near_tie),
              static_cast<unsigned long long>(total.exact_digits_differ));
  std::printf("  furthest from tie  %.6Lf units\n", total.largest_from_tie);
  std::printf("failures             %llu\n", static_cast<unsigned long long>(total.failed));
  std::printf("time                 %.1f s\n", seconds);
  return total.failed == 0 ? 0 : 1;
}
