// The drawn envelope: per pixel column the lowest and the highest point in
// order, the neighbours just outside the range, and never more.
#include "plot/envelope.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace varno {
namespace {

struct Points {
  std::vector<double> x, y;
  MinMaxSummary summary;
  void Summarise() { summary.Build(y); }
};

Points Hours(std::size_t n, unsigned seed) {
  Points p;
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> value(0, 1);
  for (std::size_t i = 1; i <= n; ++i) {
    p.x.push_back(static_cast<double>(i));
    p.y.push_back(value(random));
  }
  p.Summarise();
  return p;
}

// The column of x when [lo, hi] is cut at lo + k * (hi - lo) / columns, a
// point on a cut belonging to the column right of it (the last column
// includes hi).
int Column(double x, double lo, double hi, int columns) {
  const double w = (hi - lo) / columns;
  int k = std::clamp(static_cast<int>(std::floor((x - lo) / w)), 0, columns - 1);
  while (k < columns - 1 && lo + (k + 1) * w <= x) ++k;
  while (k > 0 && lo + k * w > x) --k;
  return k;
}

TEST(EnvelopeTest, KeepsTheLowestAndHighestOfEveryColumnInOrder) {
  const Points p = Hours(100000, 3);
  struct Case {
    double lo, hi;
    int columns;
  };
  for (const Case& c : {Case{1, 100000, 670}, Case{1, 100000, 1}, Case{20000.5, 20900.25, 313},
                        Case{1, 100000, 1500}}) {
    const std::vector<std::size_t> got =
        EnvelopeIndices(p.x, p.y, p.summary, c.lo, c.hi, c.columns);
    ASSERT_TRUE(std::is_sorted(got.begin(), got.end()));
    ASSERT_EQ(std::adjacent_find(got.begin(), got.end()), got.end()) << "an index twice";
    const std::set<std::size_t> drawn(got.begin(), got.end());
    // Brute force: the expected members of each column.
    constexpr std::size_t kNone = ~std::size_t{0};
    std::vector<std::size_t> lo(static_cast<std::size_t>(c.columns), kNone);
    std::vector<std::size_t> hi(lo.size(), kNone);
    for (std::size_t i = 0; i < p.x.size(); ++i) {
      if (p.x[i] < c.lo || p.x[i] > c.hi) continue;
      const auto k = static_cast<std::size_t>(Column(p.x[i], c.lo, c.hi, c.columns));
      if (lo[k] == kNone) lo[k] = hi[k] = i;
      if (p.y[i] < p.y[lo[k]]) lo[k] = i;
      if (p.y[i] > p.y[hi[k]]) hi[k] = i;
    }
    std::set<std::size_t> members;
    for (std::size_t k = 0; k < lo.size(); ++k) {
      if (lo[k] == kNone) continue;
      for (const std::size_t i : {lo[k], hi[k]}) {
        EXPECT_TRUE(drawn.count(i)) << "column " << k << " index " << i;
        members.insert(i);
      }
    }
    // Those, plus at most the two neighbours outside the range.
    EXPECT_GE(got.size(), members.size());
    EXPECT_LE(got.size(), members.size() + 2);
    EXPECT_LE(got.size(), 2u * static_cast<std::size_t>(c.columns) + 2);
  }
}

TEST(EnvelopeTest, NoPeakIsLostAtAnyWidth) {
  Points p;
  for (int i = 1; i <= 1000000; ++i) {
    p.x.push_back(i);
    p.y.push_back(0.1);
  }
  p.y[123456] = 3.0;   // one hour's peak
  p.y[987654] = -1.0;  // and one dip
  p.Summarise();
  for (const int columns : {1, 7, 200, 811, 4000}) {
    const auto got = EnvelopeIndices(p.x, p.y, p.summary, 1, 1000000, columns);
    EXPECT_TRUE(std::binary_search(got.begin(), got.end(), 123456u)) << columns;
    EXPECT_TRUE(std::binary_search(got.begin(), got.end(), 987654u)) << columns;
  }
}

TEST(EnvelopeTest, IncludesTheNeighboursOutsideAZoomedRange) {
  const Points p = Hours(1000, 5);
  // x = 100.5 .. 200.5 holds hours 101..200 (indices 100..199).
  const auto got = EnvelopeIndices(p.x, p.y, p.summary, 100.5, 200.5, 800);
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.front(), 99u);
  EXPECT_EQ(got.back(), 200u);
  // Fewer points than columns: every point in range is drawn.
  EXPECT_EQ(got.size(), 102u);
}

TEST(EnvelopeTest, CompactColumnsDrawTheSamePointsAsDoubles) {
  // Hours as consecutive values and Y as floats, against the same values
  // held as doubles.
  std::mt19937 random(17);
  std::uniform_real_distribution<float> value(0, 3);
  constexpr std::size_t kCount = 200000;
  std::vector<float> floats(kCount);
  for (float& y : floats) y = value(random);
  Points doubles;
  for (std::size_t i = 0; i < kCount; ++i) {
    doubles.x.push_back(static_cast<double>(i + 1));
    doubles.y.push_back(static_cast<double>(floats[i]));
  }
  doubles.Summarise();
  const ValueColumn xs = ValueColumn::Consecutive(1, kCount);
  MinMaxSummary summary;
  summary.Build(floats);
  struct Case {
    double lo, hi;
    int columns;
  };
  for (const Case& c : {Case{1, kCount, 811}, Case{1, kCount, 1}, Case{0.5, 99.75, 800},
                        Case{150000.25, 150900.5, 313}, Case{-10, 3, 50}, Case{kCount, 1e9, 40}}) {
    SCOPED_TRACE(::testing::Message() << c.lo << ".." << c.hi << " in " << c.columns);
    const auto want = EnvelopeIndices(doubles.x, doubles.y, doubles.summary, c.lo, c.hi, c.columns);
    EXPECT_FALSE(want.empty());
    EXPECT_EQ(EnvelopeIndices(xs, floats, summary, c.lo, c.hi, c.columns), want);
  }
}

TEST(EnvelopeTest, EdgeCases) {
  Points none;
  none.Summarise();
  EXPECT_TRUE(EnvelopeIndices(none.x, none.y, none.summary, 0, 1, 100).empty());

  const Points one = Hours(1, 1);
  EXPECT_EQ(EnvelopeIndices(one.x, one.y, one.summary, 0, 2, 100), std::vector<std::size_t>{0});
  // A range of no width still shows the point on it.
  EXPECT_EQ(EnvelopeIndices(one.x, one.y, one.summary, 1, 1, 100), std::vector<std::size_t>{0});

  const Points some = Hours(50, 2);
  EXPECT_TRUE(EnvelopeIndices(some.x, some.y, some.summary, 1, 50, 0).empty());
  // A range between two points: just those two, so the line crosses it.
  EXPECT_EQ(EnvelopeIndices(some.x, some.y, some.summary, 10.2, 10.8, 300),
            (std::vector<std::size_t>{9, 10}));
}

}  // namespace
}  // namespace varno
