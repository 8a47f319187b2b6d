// The min/max summary must answer every range query exactly as a plain scan
// would, earliest index first among equal values.
#include "plot/min_max_summary.h"

#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace varno {
namespace {

Extremes ScanExtremes(const std::vector<double>& v, std::size_t first, std::size_t last) {
  Extremes e{first, first};
  for (std::size_t i = first; i < last; ++i) {
    if (v[i] < v[e.min]) e.min = i;
    if (v[i] > v[e.max]) e.max = i;
  }
  return e;
}

// `column` holds the values of `v`, in whatever form.
void ExpectAllRangesMatch(const std::vector<double>& v, const ValueColumn& column,
                          std::mt19937& random, int queries) {
  MinMaxSummary summary;
  summary.Build(column);
  ASSERT_EQ(summary.Count(), v.size());
  std::uniform_int_distribution<std::size_t> at(0, v.size() - 1);
  for (int q = 0; q < queries; ++q) {
    std::size_t a = at(random);
    std::size_t b = at(random);
    if (a > b) std::swap(a, b);
    ++b;
    const Extremes want = ScanExtremes(v, a, b);
    const Extremes got = summary.Query(column, a, b);
    ASSERT_EQ(got.min, want.min) << "range [" << a << ", " << b << ") of " << v.size();
    ASSERT_EQ(got.max, want.max) << "range [" << a << ", " << b << ") of " << v.size();
  }
}

void ExpectAllRangesMatch(const std::vector<double>& v, std::mt19937& random, int queries) {
  ExpectAllRangesMatch(v, ValueColumn(v), random, queries);
}

TEST(MinMaxSummaryTest, MatchesAPlainScanForRandomRanges) {
  std::mt19937 random(7);
  std::normal_distribution<double> value(0, 1);
  // Sizes below, at and around the leaf block and the levels above it.
  for (const std::size_t n :
       {1u, 2u, 63u, 64u, 65u, 127u, 128u, 129u, 255u, 256u, 257u, 1000u, 4096u, 100003u}) {
    std::vector<double> v(n);
    for (double& x : v) x = value(random);
    ExpectAllRangesMatch(v, random, 2000);
  }
}

TEST(MinMaxSummaryTest, ReadsFloatAndConsecutiveColumnsInPlace) {
  std::mt19937 random(13);
  // Floats, read as floats: the same answers as their doubles give.
  std::uniform_int_distribution<int> level(-40, 40);
  std::vector<float> floats(50000);
  for (float& x : floats) x = static_cast<float>(level(random)) / 16;  // many ties
  const std::vector<double> widened(floats.begin(), floats.end());
  ExpectAllRangesMatch(widened, ValueColumn(floats), random, 3000);

  // Consecutive values first + i: ascending, and equal in pairs where first
  // is so large that + 1 is below half its spacing.
  for (const double first : {-3.5, 0.0, 9007199254740992.0 * 2}) {
    SCOPED_TRACE(first);
    const ValueColumn steps = ValueColumn::Consecutive(first, 3000);
    std::vector<double> v;
    for (std::size_t i = 0; i < steps.size(); ++i) v.push_back(steps[i]);
    ExpectAllRangesMatch(v, steps, random, 2000);
  }
}

TEST(MinMaxSummaryTest, EqualValuesGiveTheEarliestIndex) {
  // Mould indices stay at zero or a plateau for long stretches.
  std::mt19937 random(11);
  std::uniform_int_distribution<int> level(0, 2);
  std::vector<double> v(20000);
  for (double& x : v) x = level(random);
  ExpectAllRangesMatch(v, random, 3000);

  const std::vector<double> flat(1000, 0.25);
  MinMaxSummary summary;
  summary.Build(flat);
  const Extremes e = summary.Query(flat, 70, 900);
  EXPECT_EQ(e.min, 70u);
  EXPECT_EQ(e.max, 70u);
}

TEST(MinMaxSummaryTest, FindsASingleSpikeAnywhere) {
  std::vector<double> v(300000, 0.0);
  MinMaxSummary summary;
  for (const std::size_t spike : {0u, 63u, 64u, 150001u, 299999u}) {
    v[spike] = 5.0;
    summary.Build(v);
    EXPECT_EQ(summary.Query(v, 0, v.size()).max, spike);
    v[spike] = -5.0;
    summary.Build(v);
    EXPECT_EQ(summary.Query(v, 0, v.size()).min, spike);
    v[spike] = 0.0;
  }
}

}  // namespace
}  // namespace varno
