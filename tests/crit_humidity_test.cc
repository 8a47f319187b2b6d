// ComputeCritHumidity and ComputeHumidityRatio: 20, 5 and -2 °C in every
// class, the ends of the rows, the -500 x 2^-24 boundary, faults, and a dense
// sweep for the order of the classes.
#include "model/crit_humidity.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/errors.h"
#include "base/fpu.h"
#include "model/crit_humidity_internal.h"
#include "model/hour_tables.h"
#include "model/iso_tables.h"
#include "model/model_state.h"
#include "tests/testing/model_support.h"

namespace varno {
namespace {

constexpr float kMax = std::numeric_limits<float>::max();

using testing::Bits;
using testing::FailureOf;
using testing::QuotientInExtended;
using testing::RowIsZero;

// The plateau values IsoHumidity[c][8] / 100 of classes 1 to 6.
constexpr float kPlateau[ClassCount + 1] = {
    0, 0.964999974f, 0.949999988f, 0.915000021f, 0.870000005f, 0.834999979f, 0.800000012f};

class CritHumidityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetModelFloatingPoint();
    InitTables(IsoTemp, IsoHumidity, state_.ClassHours);
  }

  // The two stages and the interpolation on the test's state.
  void ComputeCritHumidity() {
    varno::ComputeCritHumidity(Temperature, IsoTemp, IsoHumidity, HourCount, CritHumidity);
  }
  void ComputeHumidityRatio() {
    varno::ComputeHumidityRatio(RelHumidity, CritHumidity, HourCount, HumidityRatio);
  }
  IsoplethPoint InterpolateIsopleth(int c, float temperature) const {
    return varno::InterpolateIsopleth(IsoTemp, IsoHumidity, c, temperature);
  }

  // One hour per (temperature, humidity) pair, hours 1..n; runs both stages.
  void Run(const std::vector<float>& temperature, const std::vector<float>& humidity) {
    SetInput(temperature, humidity);
    ComputeCritHumidity();
    ComputeHumidityRatio();
  }
  void SetInput(const std::vector<float>& temperature, const std::vector<float>& humidity) {
    ASSERT_EQ(temperature.size(), humidity.size());
    Temperature.assign(1, 0.0f);
    RelHumidity.assign(1, 0.0f);
    Temperature.insert(Temperature.end(), temperature.begin(), temperature.end());
    RelHumidity.insert(RelHumidity.end(), humidity.begin(), humidity.end());
    HourCount = static_cast<int>(temperature.size());
  }

  // A new state and new tables for each test; their members under their own
  // names.
  ModelState state_;
  testing::WholeTables tables_;
  std::int32_t& HourCount = state_.HourCount;
  HumoOutput& Temperature = state_.Temperature;
  HumoOutput& RelHumidity = state_.RelHumidity;
  HourTable& CritHumidity = tables_.CritHumidity;
  HourTable& HumidityRatio = tables_.HumidityRatio;
  IsoTable& IsoTemp = state_.IsoTemp;
  IsoTable& IsoHumidity = state_.IsoHumidity;
};

// --- 20, 5 and -2 °C in every class ----------------------------------------

// Where the search stops, the segment fraction, the critical humidity, and
// the ratios at humidity 1 and 0.95, each worked out by hand.
struct IsoplethCase {
  float temperature;
  int c;
  int k;
  double r;
  float crit;
  float ratio_at_1;
  float ratio_at_095;
};

const IsoplethCase kThreeTemperatures[] = {
    {20, 1, 5, -0.875, 0.995625019f, 1.00439417f, 0.954174459f},
    {20, 2, 5, -8.0 / 11, 0.986363649f, 1.01382482f, 0.963133633f},
    {20, 3, 5, -12.0 / 23, 0.959347844f, 1.04237473f, 0.990256011f},
    {20, 4, 5, -0.24, 0.901199996f, 1.10963166f, 1.05414999f},
    {20, 5, 6, -0.25, 0.84375f, 1.18518519f, 1.1259259f},
    {20, 6, 6, -0.4, 0.80400002f, 1.24378109f, 1.18159199f},
    {5, 1, 4, -13.0 / 18, 1.0f, 1.0f, 0.949999988f},
    {5, 2, 4, -9.0 / 14, 1.0f, 1.0f, 0.949999988f},
    {5, 3, 4, -4.0 / 9, 1.0f, 1.0f, 0.949999988f},
    {5, 4, 5, -0.84, 0.979200006f, 1.02124178f, 0.970179737f},
    {5, 5, 5, -0.75, 0.915000021f, 1.0928961f, 1.03825128f},
    {5, 6, 5, -0.6, 0.888000011f, 1.12612617f, 1.06981981f},
    {-2, 1, 3, -0.4, 1.00399995f, 0.996015966f, 0.946215153f},
    {-2, 2, 3, -0.4, 1.00399995f, 0.996015966f, 0.946215153f},
    {-2, 3, 3, -0.4, 1.00399995f, 0.996015966f, 0.946215153f},
    {-2, 4, 3, -0.4, 1.00399995f, 0.996015966f, 0.946215153f},
    {-2, 5, 3, -0.4, 1.00399995f, 0.996015966f, 0.946215153f},
    {-2, 6, 3, -0.4, 1.00399995f, 0.996015966f, 0.946215153f},
};

TEST_F(CritHumidityTest, ThreeTemperaturesGiveTheirSegmentAndValue) {
  for (const IsoplethCase& w : kThreeTemperatures) {
    SCOPED_TRACE(std::to_string(w.temperature) + " °C, class " + std::to_string(w.c));
    const IsoplethPoint p = InterpolateIsopleth(w.c, w.temperature);
    EXPECT_EQ(p.k, w.k);
    EXPECT_EQ(p.r, w.r);
    EXPECT_EQ(Bits(p.crit), Bits(w.crit));
  }
}

TEST_F(CritHumidityTest, ThreeTemperaturesThroughTheStages) {
  // Hours 1, 3, 5: humidity 1; hours 2, 4, 6: humidity 0.95.
  Run({20, 20, 5, 5, -2, -2}, {1, 0.95f, 1, 0.95f, 1, 0.95f});
  for (const IsoplethCase& w : kThreeTemperatures) {
    SCOPED_TRACE(std::to_string(w.temperature) + " °C, class " + std::to_string(w.c));
    const int at_1 = w.temperature == 20 ? 1 : w.temperature == 5 ? 3 : 5;
    EXPECT_EQ(Bits(CritHumidity[at_1][w.c]), Bits(w.crit));
    EXPECT_EQ(Bits(CritHumidity[at_1 + 1][w.c]), Bits(w.crit));
    EXPECT_EQ(Bits(HumidityRatio[at_1][w.c]), Bits(w.ratio_at_1));
    EXPECT_EQ(Bits(HumidityRatio[at_1 + 1][w.c]), Bits(w.ratio_at_095));
  }
  // At 20 °C and 95 % the hour is wet for classes 4 to 6 only.
  for (int c = 1; c <= ClassCount; ++c) EXPECT_EQ(HumidityRatio[2][c] >= 1, c >= 4) << c;
  // -2 °C is wet for no class.
  for (int c = 1; c <= ClassCount; ++c) EXPECT_LT(HumidityRatio[5][c], 1.0f) << c;
}

// --- The ends of the rows ---------------------------------------------------

TEST_F(CritHumidityTest, PlateauFrom100DegreesAndExtrapolatedAboveTheRow) {
  // 100 to 101/102 °C lie inside the rows; above them the value is
  // extrapolated flat, however far (the program's choice).
  const std::vector<float> temperatures = {100,    100.5f, 101,  101.5f, 102,
                                           102.5f, 150,    1e6f, 3e38f,  kMax};
  Run(temperatures, std::vector<float>(temperatures.size(), 1.0f));
  for (std::size_t j = 0; j < temperatures.size(); ++j) {
    const int i = static_cast<int>(j) + 1;
    for (int c = 1; c <= ClassCount; ++c) {
      SCOPED_TRACE(std::to_string(temperatures[j]) + " °C, class " + std::to_string(c));
      EXPECT_EQ(Bits(CritHumidity[i][c]), Bits(kPlateau[c]));
      EXPECT_EQ(Bits(InterpolateIsopleth(c, temperatures[j]).crit), Bits(kPlateau[c]));
      EXPECT_GT(HumidityRatio[i][c], 1.0f);
    }
  }
  // Infinite temperatures do not come from the reader, but would not make
  // a NaN out of the flat extrapolation either.
  for (int c = 1; c <= ClassCount; ++c) {
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(Bits(InterpolateIsopleth(c, inf).crit), Bits(kPlateau[c])) << c;
    EXPECT_EQ(Bits(InterpolateIsopleth(c, -inf).crit), Bits(1.00999999f)) << c;
  }
  // The search never goes past column 8.
  EXPECT_EQ(InterpolateIsopleth(1, 102).k, 8);
  EXPECT_EQ(InterpolateIsopleth(1, 103).k, 8);
  EXPECT_EQ(InterpolateIsopleth(5, 101).k, 8);
  EXPECT_EQ(InterpolateIsopleth(6, kMax).k, 8);
  EXPECT_EQ(InterpolateIsopleth(1, 100).k, 6);
  EXPECT_EQ(InterpolateIsopleth(5, 100).k, 7);
}

TEST_F(CritHumidityTest, At100DegreesClass2Humidity095GivesExactly1) {
  Run({100}, {0.95f});
  EXPECT_EQ(Bits(HumidityRatio[1][2]), Bits(1.0f));
}

TEST_F(CritHumidityTest, MinusHundredAndBelowGive101Percent) {
  // Below -100 °C the search stops at k = 1 (the program's choice).
  const std::vector<float> temperatures = {-100, -100.5f, -1000, -3e38f, -kMax};
  Run(temperatures, std::vector<float>(temperatures.size(), 1.0f));
  for (std::size_t j = 0; j < temperatures.size(); ++j) {
    const int i = static_cast<int>(j) + 1;
    for (int c = 1; c <= ClassCount; ++c) {
      SCOPED_TRACE(std::to_string(temperatures[j]) + " °C, class " + std::to_string(c));
      const IsoplethPoint p = InterpolateIsopleth(c, temperatures[j]);
      EXPECT_EQ(p.k, 1);
      EXPECT_EQ(Bits(p.crit), Bits(1.00999999f));
      EXPECT_EQ(Bits(CritHumidity[i][c]), Bits(1.00999999f));
      EXPECT_EQ(Bits(HumidityRatio[i][c]), Bits(0.990099013f));
    }
  }
}

TEST_F(CritHumidityTest, FromMinus100ToMinus5Gives101Percent) {
  std::vector<float> temperatures;
  for (int tenth = -1000; tenth <= -50; ++tenth) {
    temperatures.push_back(static_cast<float>(tenth / 10.0));
  }
  Run(temperatures, std::vector<float>(temperatures.size(), 1.0f));
  for (int i = 1; i <= HourCount; ++i) {
    for (int c = 1; c <= ClassCount; ++c) {
      ASSERT_EQ(Bits(CritHumidity[i][c]), Bits(1.00999999f)) << i;
      ASSERT_EQ(Bits(HumidityRatio[i][c]), Bits(0.990099013f)) << i;
    }
  }
}

// --- Around 0 °C ------------------------------------------------------------

TEST_F(CritHumidityTest, MinusFiveHundredTimesTwoToMinus24IsTheLastExact1) {
  // Between -5 and 0 °C the value before rounding is 1 - T/500: at
  // T = -500 x 2^-24 it is 1 + 2^-24, a tie that rounds to 1.
  const float boundary = -500.0f * 0x1p-24f;
  ASSERT_EQ(boundary, -0x1.f4p-16f);
  const float below = std::nextafter(boundary, -1.0f);
  const float above = std::nextafter(boundary, 0.0f);
  Run({below, boundary, above, -0x1p-149f}, {1, 1, 1, 1});
  for (int c = 1; c <= ClassCount; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(Bits(CritHumidity[1][c]), Bits(1.00000012f));  // 1 + 2^-23
    EXPECT_LT(HumidityRatio[1][c], 1.0f);
    for (int i = 2; i <= 4; ++i) {
      EXPECT_EQ(Bits(CritHumidity[i][c]), Bits(1.0f)) << i;
      EXPECT_EQ(Bits(HumidityRatio[i][c]), Bits(1.0f)) << i;
    }
  }
}

TEST_F(CritHumidityTest, ZeroAndMinusZero) {
  Run({0.0f, -0.0f}, {1, 1});
  for (int c = 1; c <= ClassCount; ++c) {
    for (const float t : {0.0f, -0.0f}) {
      const IsoplethPoint p = InterpolateIsopleth(c, t);
      EXPECT_EQ(p.k, 3);
      EXPECT_EQ(p.r, 0.0);
    }
    for (int i = 1; i <= 2; ++i) {
      EXPECT_EQ(Bits(CritHumidity[i][c]), Bits(1.0f)) << i << " " << c;
      EXPECT_EQ(Bits(HumidityRatio[i][c]), Bits(1.0f)) << i << " " << c;
    }
  }
}

TEST_F(CritHumidityTest, BetweenMinus5And0) {
  // 1 - T/500: -1 °C gives 1.002, -5 °C the full 101 %.
  EXPECT_EQ(Bits(InterpolateIsopleth(1, -1).crit), Bits(1.00199997f));
  EXPECT_EQ(InterpolateIsopleth(1, -5).k, 2);
  EXPECT_EQ(Bits(InterpolateIsopleth(1, -5).crit), Bits(1.00999999f));
  EXPECT_EQ(InterpolateIsopleth(1, -4.99f).k, 3);
}

// --- Breakpoints --------------------------------------------------------------

struct BreakpointCase {
  int c;
  float temperature;
  int k;
  float crit;
};

TEST_F(CritHumidityTest, ATemperatureOnABreakpointGivesItsHumidity) {
  const BreakpointCase cases[] = {
      {1, 18, 4, 1.0f},         {1, 34, 5, 0.964999974f}, {2, 14, 4, 1.0f},
      {2, 36, 5, 0.949999988f}, {3, 9, 4, 1.0f},          {3, 32, 5, 0.915000021f},
      {4, 1, 4, 1.0f},          {4, 26, 5, 0.870000005f}, {5, 3, 4, 0.930000007f},
      {5, 11, 5, 0.870000005f}, {5, 23, 6, 0.834999979f}, {6, 1, 4, 0.939999998f},
      {6, 11, 5, 0.810000002f}, {6, 26, 6, 0.800000012f}, {1, -5, 2, 1.00999999f},
  };
  for (const BreakpointCase& b : cases) {
    SCOPED_TRACE("class " + std::to_string(b.c) + " at " + std::to_string(b.temperature));
    const IsoplethPoint p = InterpolateIsopleth(b.c, b.temperature);
    EXPECT_EQ(p.k, b.k);
    EXPECT_EQ(p.r, 0.0);
    EXPECT_EQ(Bits(p.crit), Bits(b.crit));
  }
  Run({18}, {1});
  EXPECT_EQ(Bits(CritHumidity[1][1]), Bits(1.0f));
  EXPECT_EQ(Bits(HumidityRatio[1][1]), Bits(1.0f));
}

// --- Empty input and untouched rows -------------------------------------------

TEST_F(CritHumidityTest, HourCountZeroWritesNothing) {
  Run({}, {});
  EXPECT_TRUE(RowIsZero(CritHumidity, 1));
  EXPECT_TRUE(RowIsZero(HumidityRatio, 1));
}

TEST_F(CritHumidityTest, RowsAboveHourCountStayZero) {
  Run({20, 5, -2}, {1, 0.5f, 0.95f});
  for (int c = 1; c <= ClassCount; ++c) EXPECT_NE(CritHumidity[3][c], 0.0f);
  EXPECT_TRUE(RowIsZero(CritHumidity, 4));
  EXPECT_TRUE(RowIsZero(HumidityRatio, 4));
}

TEST_F(CritHumidityTest, ZeroAndNegativeHumidity) {
  Run({20, 20}, {0, -0.5f});
  for (int c = 1; c <= ClassCount; ++c) {
    EXPECT_EQ(Bits(HumidityRatio[1][c]), Bits(0.0f)) << c;
    EXPECT_EQ(Bits(HumidityRatio[2][c]), Bits(QuotientInExtended(-0.5f, CritHumidity[2][c]))) << c;
    EXPECT_LT(HumidityRatio[2][c], 0.0f) << c;
  }
}

// --- Faults -------------------------------------------------------------------

TEST_F(CritHumidityTest, RatioTooLargeForFloatRaisesOverflowWithTheHour) {
  // -3e38 / 0.8 is beyond the float range. At 20 °C classes 1 to 4 (critical
  // humidity 0.90 and above) still give finite quotients; class 5 is the
  // first that overflows. Hour 6 lies inside the second block of rows the
  // stage divides at once.
  std::vector<float> humidity(10, 0.5f);
  humidity[5] = -3e38f;
  SetInput(std::vector<float>(10, 20.0f), humidity);
  ComputeCritHumidity();
  EXPECT_EQ(FailureOf([&] { ComputeHumidityRatio(); }),
            "EOverflow: Floating point overflow, hour 6");
  for (int c = 1; c <= ClassCount; ++c) {
    for (int i = 1; i <= 5; ++i) {
      EXPECT_EQ(Bits(HumidityRatio[i][c]), Bits(QuotientInExtended(0.5f, CritHumidity[i][c])))
          << i << " " << c;
    }
    // In the faulting row, the classes before the fault keep their quotients.
    const float stored = c <= 4 ? QuotientInExtended(-3e38f, CritHumidity[6][c]) : 0.0f;
    EXPECT_EQ(Bits(HumidityRatio[6][c]), Bits(stored)) << c;
  }
  EXPECT_TRUE(RowIsZero(HumidityRatio, 7));
}

TEST_F(CritHumidityTest, LargestFiniteRatioIsStored) {
  // -2.7e38 / 0.8 is still finite in every class.
  Run({20}, {-2.7e38f});
  for (int c = 1; c <= ClassCount; ++c) {
    EXPECT_EQ(Bits(HumidityRatio[1][c]), Bits(QuotientInExtended(-2.7e38f, CritHumidity[1][c])))
        << c;
    EXPECT_TRUE(std::isfinite(HumidityRatio[1][c])) << c;
  }
}

TEST_F(CritHumidityTest, DivisionByZeroCriticalHumidity) {
  // Not reachable through ComputeCritHumidity (its values are 0.8 to 1.01),
  // but the division is guarded all the same.
  SetInput({20, 20}, {0.5f, 0.0f});
  CritHumidity[1][1] = 0.0f;
  EXPECT_EQ(FailureOf([&] { ComputeHumidityRatio(); }),
            "EZeroDivide: Floating point division by zero, hour 1");
  SetInput({20, 20}, {0.0f, 0.0f});
  CritHumidity[1][1] = 0.0f;
  EXPECT_EQ(FailureOf([&] { ComputeHumidityRatio(); }),
            "EInvalidOp: Invalid floating point operation, hour 1");
}

TEST_F(CritHumidityTest, NotANumberTemperatureIsAnInvalidOperation) {
  SetInput({20, std::numeric_limits<float>::quiet_NaN()}, {1, 1});
  EXPECT_EQ(FailureOf([&] { ComputeCritHumidity(); }),
            "EInvalidOp: Invalid floating point operation, hour 2");
  EXPECT_EQ(Bits(CritHumidity[1][1]), Bits(0.995625019f));
  EXPECT_TRUE(RowIsZero(CritHumidity, 2));
}

// --- Sweeps ---------------------------------------------------------------------

// The interpolation evaluated in double precision instead of extended: this
// gives the same bits for every temperature of the valid range given
// with up to two decimals, which makes it an independent check there.
float CritInDouble(const IsoTable& IsoTemp, const IsoTable& IsoHumidity, int c, float t) {
  int k = 1;
  while (k < IsoPoints && t > IsoTemp[c][k]) ++k;
  const double upper_t = static_cast<double>(IsoTemp[c][k]);
  const double upper_h = static_cast<double>(IsoHumidity[c][k]);
  if (k == 1) return static_cast<float>(upper_h / 100.0);
  const double lower_t = static_cast<double>(IsoTemp[c][k - 1]);
  const double lower_h = static_cast<double>(IsoHumidity[c][k - 1]);
  const double r = (static_cast<double>(t) - upper_t) / (upper_t - lower_t);
  return static_cast<float>(((upper_h - lower_h) * r + upper_h) / 100.0);
}

TEST_F(CritHumidityTest, EveryHundredthOfADegreeFromMinus100To101) {
  std::vector<float> temperatures;
  for (int j = -10000; j <= 10100; ++j) temperatures.push_back(static_cast<float>(j / 100.0));
  Run(temperatures, std::vector<float>(temperatures.size(), 0.9f));
  for (int i = 1; i <= HourCount; ++i) {
    const float t = Temperature[static_cast<std::size_t>(i)];
    for (int c = 1; c <= ClassCount; ++c) {
      const float crit = CritHumidity[i][c];
      ASSERT_EQ(Bits(crit), Bits(CritInDouble(IsoTemp, IsoHumidity, c, t)))
          << t << " °C, class " << c;
      ASSERT_EQ(Bits(crit), Bits(InterpolateIsopleth(c, t).crit)) << t << " °C, class " << c;
      ASSERT_GE(crit, 0.800000012f) << t;
      ASSERT_LE(crit, 1.00999999f) << t;
      // A longer class never needs a wetter hour.
      if (c > 1) {
        ASSERT_LE(crit, CritHumidity[i][c - 1]) << t << " °C, class " << c;
      }
      ASSERT_EQ(Bits(HumidityRatio[i][c]), Bits(QuotientInExtended(0.9f, crit))) << t;
    }
  }
}

TEST_F(CritHumidityTest, RandomFloatsKeepTheClassesInOrder) {
  // Random float bit patterns of every magnitude, half of them inside the
  // model's range, plus floats next to every breakpoint.
  std::mt19937 random(20240613);
  std::vector<float> temperatures;
  for (int j = 0; j < 400000; ++j) {
    float t = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    if (!std::isfinite(t)) t = 0;
    if (j % 2 == 0) t = std::fmod(t, 101.0f);
    temperatures.push_back(t);
  }
  for (const float b : {-100.0f, -5.0f, 0.0f, 1.0f, 3.0f, 9.0f, 11.0f, 14.0f, 18.0f, 23.0f, 26.0f,
                        32.0f, 34.0f, 36.0f, 100.0f, 101.0f, 102.0f}) {
    float down = b, up = b;
    for (int step = 0; step < 64; ++step) {
      temperatures.push_back(down = std::nextafter(down, -kMax));
      temperatures.push_back(up = std::nextafter(up, kMax));
    }
  }
  Run(temperatures, std::vector<float>(temperatures.size(), 1.0f));
  for (int i = 1; i <= HourCount; ++i) {
    const float t = Temperature[static_cast<std::size_t>(i)];
    for (int c = 1; c <= ClassCount; ++c) {
      const float crit = CritHumidity[i][c];
      ASSERT_EQ(Bits(crit), Bits(InterpolateIsopleth(c, t).crit)) << t << " °C, class " << c;
      ASSERT_GE(crit, 0.800000012f) << t;
      ASSERT_LE(crit, 1.00999999f) << t;
      if (c > 1) {
        ASSERT_LE(crit, CritHumidity[i][c - 1]) << t << " °C, class " << c;
      }
      // With a humidity of 1 the hour is wet exactly when the stored
      // critical humidity is at most 1.
      ASSERT_EQ(HumidityRatio[i][c] >= 1, crit <= 1.0f) << t;
    }
  }
}

}  // namespace
}  // namespace varno
