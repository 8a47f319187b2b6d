// CountDryHours, AccumulateWetHours and ComputeMouldIndex: timelines of wet
// and dry spells through the decline and the reset, the edges of the dry
// counts, the gate, the decline window, empty input, faults.
#include "model/wet_hours.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/errors.h"
#include "base/fpu.h"
#include "model/hour_tables.h"
#include "model/iso_tables.h"
#include "model/model_state.h"
#include "tests/testing/model_support.h"

namespace varno {
namespace {

using testing::Bits;
using testing::FailureOf;
using testing::RowIsZero;

// m = w / ClassHours[c] rounded once to float, computed independently of the
// stage (a double quotient of 24-bit values rounds to float as the exact
// quotient does: 53 >= 2 * 24 + 1).
float Index(float w, int c) {
  return static_cast<float>(static_cast<double>(w) / kClassHours[c - 1]);
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class WetHoursTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetModelFloatingPoint();
    InitTables(state_.IsoTemp, state_.IsoHumidity, ClassHours);
  }

  // The three stages on the test's state.
  void CountDryHours() { varno::CountDryHours(HumidityRatio, HourCount, DryHours); }
  void AccumulateWetHours() {
    varno::AccumulateWetHours(HumidityRatio, DryHours, HourCount, WetHours, DeclineFactor,
                              DeclineApplied);
  }
  void ComputeMouldIndex() {
    varno::ComputeMouldIndex(WetHours, ClassHours, HourCount, MouldIndex);
  }

  // HourCount = hours, and HumidityRatio[i][c] = ratio(i) in every class.
  void SetRatios(int hours, const std::function<float(int)>& ratio) {
    HourCount = hours;
    for (int i = 1; i <= hours; ++i) {
      for (int c = 1; c <= ClassCount; ++c) HumidityRatio[i][c] = ratio(i);
    }
  }
  void SetColumn(int c, const std::function<float(int)>& ratio) {
    for (int i = 1; i <= HourCount; ++i) HumidityRatio[i][c] = ratio(i);
  }
  void RunStages() {
    CountDryHours();
    AccumulateWetHours();
    ComputeMouldIndex();
  }
  // The expected wet count at every hour, checked in every class with the
  // mould index; DeclineFactor expected 0 except at `declines`.
  void ExpectTimeline(const std::function<float(int)>& wet, const std::map<int, float>& declines) {
    for (int i = 1; i <= HourCount; ++i) {
      for (int c = 1; c <= ClassCount; ++c) {
        const auto decline = declines.find(i);
        const float factor = decline == declines.end() ? 0.0f : decline->second;
        ASSERT_EQ(Bits(WetHours[i][c]), Bits(wet(i))) << "hour " << i << ", class " << c;
        ASSERT_EQ(Bits(DeclineFactor[i][c]), Bits(factor)) << "hour " << i << ", class " << c;
        ASSERT_EQ(Bits(MouldIndex[i][c]), Bits(Index(wet(i), c)))
            << "hour " << i << ", class " << c;
      }
    }
  }

  // A new state and new tables for each test; their members under their own
  // names.
  ModelState state_;
  testing::WholeTables tables_;
  std::int32_t& HourCount = state_.HourCount;
  HourTable& HumidityRatio = tables_.HumidityRatio;
  HourTable& DryHours = tables_.DryHours;
  HourTable& WetHours = tables_.WetHours;
  HourTable& DeclineFactor = tables_.DeclineFactor;
  HourTable& MouldIndex = tables_.MouldIndex;
  DeclineFlags& DeclineApplied = state_.DeclineApplied;
  ClassTable& ClassHours = state_.ClassHours;
};

// Ten wet hours (1.2 at hours 2 to 11), then dry (0.5 from hour 12 on, and
// at hour 1, which is never tested): the decline at dry count 169 (hour 180)
// and the reset at dry count 505 (hour 516).
float TenWetHoursThenDry(int i) { return i >= 2 && i <= 11 ? 1.2f : 0.5f; }

// A climate of ratios, the same in every class, and what the stages must make
// of it in every class: the wet count at every hour and the decline factor
// at the decline hours (0 at every other hour).
struct Timeline {
  const char* name;
  int hours;
  float (*ratio)(int i);
  float (*wet)(int i);
  std::map<int, float> declines;
  std::map<int, float> dry_class1;  // DryHours[i][1] at a few hours
};

const Timeline kTimelines[] = {
    {"ten wet hours, the decline and the reset",
     700,
     TenWetHoursThenDry,
     [](int i) -> float {
       if (i <= 11) return static_cast<float>(i - 1);  // 0 at hour 1
       if (i <= 179) return 10;
       if (i <= 515) return 5;
       return 0;
     },
     {{180, 0.5f}, {516, 0.5f}},
     {{11, 0}, {179, 168}, {180, 169}, {516, 505}}},
    {"a wet hour at 300 starts the spell anew",
     900,
     [](int i) { return i == 300 ? 1.2f : TenWetHoursThenDry(i); },
     [](int i) -> float {
       if (i <= 11) return static_cast<float>(i - 1);
       if (i <= 179) return 10;
       if (i <= 299) return 5;
       if (i <= 468) return 6;
       if (i <= 804) return 3;
       return 0;
     },
     {{180, 0.5f}, {469, 0.5f}, {805, 0.5f}},
     {{469, 169}, {805, 505}}},
    // Wet hour 2, dry hours 3 to 171. Row 3 (0) and row 172 (0.75) lie just
    // outside the window, rows 4 to 171 (0.25) inside it.
    {"the earliest decline, at hour 171 over rows 4 to 171",
     172,
     [](int i) -> float {
       if (i == 1) return 1.5f;  // never tested
       if (i == 2) return 1.2f;
       if (i == 3) return 0.0f;
       if (i == 172) return 0.75f;
       return 0.25f;
     },
     [](int i) -> float {
       if (i == 1) return 0;
       if (i <= 170) return 1;
       return 0.25f;
     },
     {{171, 0.25f}},
     {{170, 168}, {171, 169}}},
    // Wet 2, dry 3-170 (168 hours), wet 171, dry 172-340 (169 hours), wet 341.
    {"dry spells of 168 and 169 hours",
     345,
     [](int i) { return i == 2 || i == 171 || i == 341 ? 1.2f : 0.5f; },
     [](int i) -> float {
       if (i == 1) return 0;
       if (i <= 170) return 1;
       if (i <= 339) return 2;
       if (i == 340) return 1;
       return 2;
     },
     {{340, 0.5f}},
     {{170, 168}, {340, 169}}},
    // Wet 2, dry 3-506 (504 hours: decline at 171, no reset), wet 507, dry
    // 508-1013 (decline at 676, reset at 1012 with dry count 505).
    {"dry spells of 504 and 505 hours",
     1013,
     [](int i) { return i == 2 || i == 507 ? 1.2f : 0.5f; },
     [](int i) -> float {
       if (i == 1) return 0;
       if (i <= 170) return 1;
       if (i <= 506) return 0.5f;
       if (i <= 675) return 1.5f;
       if (i <= 1011) return 0.75f;
       return 0;
     },
     {{171, 0.5f}, {676, 0.5f}, {1012, 0.5f}},
     {{506, 504}, {1012, 505}}},
    // The decline at 171 averages 168 ratios of 0: the count becomes 0, and
    // no reset or second decline is computed at dry count 505 (hour 506).
    {"a window of zeros closes the gate",
     700,
     [](int i) { return i == 2 ? 1.2f : 0.0f; },
     [](int i) -> float { return i == 1 || i >= 171 ? 0.0f : 1.0f; },
     {},
     {{506, 504}}},
    {"no wet hour, no decline", 700, [](int) { return 0.5f; }, [](int) { return 0.0f; }, {}, {}},
    {"a negative window leaves a negative count and closes the gate",
     700,
     [](int i) { return i == 2 ? 1.2f : -0.5f; },
     [](int i) -> float { return i == 1     ? 0.0f
                                 : i <= 170 ? 1.0f
                                            : -0.5f; },
     {{171, -0.5f}},
     {}},
};

void PrintTo(const Timeline& t, std::ostream* out) { *out << t.name; }

// Each timeline on a state of its own.
class TimelineTest : public WetHoursTest, public ::testing::WithParamInterface<Timeline> {};

TEST_P(TimelineTest, WetCountsDeclinesAndDryCounts) {
  const Timeline& t = GetParam();
  SetRatios(t.hours, t.ratio);
  RunStages();
  ExpectTimeline(t.wet, t.declines);
  for (const auto& [i, dry] : t.dry_class1) EXPECT_EQ(DryHours[i][1], dry) << "hour " << i;
  // Nothing above HourCount.
  for (HourTable* table : {&DryHours, &WetHours, &DeclineFactor, &MouldIndex}) {
    EXPECT_TRUE(RowIsZero(*table, t.hours + 1));
  }
}

// The timeline's name, letters and digits kept, every other run of
// characters an underscore.
std::string TimelineName(const ::testing::TestParamInfo<Timeline>& info) {
  std::string name;
  for (const char* p = info.param.name; *p != '\0'; ++p) {
    if (std::isalnum(static_cast<unsigned char>(*p)) != 0) {
      name += *p;
    } else if (!name.empty() && name.back() != '_') {
      name += '_';
    }
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(WetHoursTest, TimelineTest, ::testing::ValuesIn(kTimelines), TimelineName);

TEST_F(WetHoursTest, TenWetHoursThenDryInDetail) {
  SetRatios(700, TenWetHoursThenDry);
  RunStages();
  for (int i = 1; i <= 700; ++i) {
    ASSERT_EQ(DryHours[i][1], i <= 11 ? 0.0f : static_cast<float>(i - 11)) << i;
  }
  // The class-1 mould index.
  EXPECT_EQ(Bits(MouldIndex[1][1]), Bits(0.0f));
  EXPECT_EQ(Bits(MouldIndex[10][1]), Bits(0.375f));
  for (const int i : {11, 100, 179}) EXPECT_EQ(Bits(MouldIndex[i][1]), Bits(0.41666666f)) << i;
  for (const int i : {180, 300, 515}) EXPECT_EQ(Bits(MouldIndex[i][1]), Bits(0.20833333f)) << i;
  for (const int i : {516, 700}) EXPECT_EQ(Bits(MouldIndex[i][1]), Bits(0.0f)) << i;
  // The reset hour computes the decline once more, so the flag ends True.
  for (int c = 1; c <= ClassCount; ++c) EXPECT_TRUE(DeclineApplied[c]) << c;
}

TEST_F(WetHoursTest, TheFlagAfterTheGateClosed) {
  // A window of zeros: the decline was applied and nothing resets the flag.
  SetRatios(700, [](int i) { return i == 2 ? 1.2f : 0.0f; });
  RunStages();
  for (int c = 1; c <= ClassCount; ++c) EXPECT_TRUE(DeclineApplied[c]) << c;
}

TEST_F(WetHoursTest, TheFlagWithoutAWetHour) {
  // No wet hour: no decline, the flag stays False.
  SetRatios(700, [](int) { return 0.5f; });
  RunStages();
  for (int c = 1; c <= ClassCount; ++c) EXPECT_FALSE(DeclineApplied[c]) << c;
}

TEST_F(WetHoursTest, Hour1IsNeverTested) {
  SetRatios(2, [](int i) { return i == 1 ? 1.5f : 0.5f; });
  RunStages();
  for (int c = 1; c <= ClassCount; ++c) {
    EXPECT_EQ(Bits(DryHours[1][c]), Bits(0.0f));
    EXPECT_EQ(Bits(DryHours[2][c]), Bits(1.0f));
    EXPECT_EQ(Bits(WetHours[1][c]), Bits(0.0f));
    EXPECT_EQ(Bits(WetHours[2][c]), Bits(0.0f));
    EXPECT_EQ(Bits(MouldIndex[2][c]), Bits(0.0f));
  }
}

TEST_F(WetHoursTest, ARatioOfExactly1IsWet) {
  SetRatios(4, [](int i) { return i == 3 ? std::nextafter(1.0f, 0.0f) : 1.0f; });
  RunStages();
  const float dry[] = {0, 0, 0, 1, 0};
  const float wet[] = {0, 0, 1, 1, 2};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(DryHours[i][3], dry[i]) << i;
    EXPECT_EQ(WetHours[i][3], wet[i]) << i;
  }
}

TEST_F(WetHoursTest, ClassesAreIndependent) {
  // Class 4 gets ten wet hours and the dry spell after them, the others stay dry.
  SetRatios(700, [](int) { return 0.5f; });
  SetColumn(4, TenWetHoursThenDry);
  RunStages();
  for (int c = 1; c <= ClassCount; ++c) {
    EXPECT_EQ(WetHours[11][c], c == 4 ? 10.0f : 0.0f) << c;
    EXPECT_EQ(WetHours[180][c], c == 4 ? 5.0f : 0.0f) << c;
    EXPECT_EQ(DeclineFactor[180][c], c == 4 ? 0.5f : 0.0f) << c;
    EXPECT_EQ(DryHours[11][c], c == 4 ? 0.0f : 10.0f) << c;
    EXPECT_EQ(DeclineApplied[c], c == 4) << c;
  }
  EXPECT_EQ(Bits(MouldIndex[11][4]), Bits(10.0f / 672));
}

TEST_F(WetHoursTest, DeclineSumIsRoundedToDoubleAfterEachExtendedAddition) {
  // The window holds b = 21 x 2^-22, 112 x 0.75 and 55 x (2^-47 + 2^-70).
  // The first 113 add up exactly to S = 84 + 21 x 2^-22 = 168 x (0.5 +
  // 2^-25). Each later addition, carried in extended, drops the 2^-70 and
  // lands on a tie of the double grid that rounds back to S; the mean is then
  // exactly 0.5 + 2^-25, a tie of the float grid, which rounds to 0.5. One
  // rounding to double per addition would round each one up instead, and
  // give 0.50000006.
  const float b = 21 * 0x1p-22f;
  const float x = 0x1p-47f + 0x1p-70f;
  SetRatios(171, [&](int i) -> float {
    if (i == 2) return 1.2f;
    if (i == 4) return b;
    if (i >= 5 && i <= 116) return 0.75f;
    if (i >= 117) return x;
    return 0.5f;
  });
  RunStages();
  EXPECT_EQ(Bits(DeclineFactor[171][1]), Bits(0.5f));
  EXPECT_EQ(Bits(WetHours[171][1]), Bits(0.5f));
}

// The stages word for word: classes outer, hours inner, every step in order,
// extended arithmetic rounded at each store. Writes into the given arrays
// (index [i][c], 1-based) instead of the model's tables.
struct Reference {
  // Rows 0..hours of six classes, indexed [i][c] as the model's tables are.
  class Table {
   public:
    struct Row {
      float cells[ClassCount + 1];
      float& operator[](int c) { return cells[c]; }
      float operator[](int c) const { return cells[c]; }
    };
    explicit Table(int hours) : rows_(static_cast<std::size_t>(hours) + 1) {}
    Row& operator[](int i) { return rows_[static_cast<std::size_t>(i)]; }
    const Row& operator[](int i) const { return rows_[static_cast<std::size_t>(i)]; }

   private:
    std::vector<Row> rows_;
  };
  Table dry, wet, factor, index;
  bool applied[ClassCount + 1] = {};

  Reference(const HourTable& HumidityRatio, const ClassTable& ClassHours, int hours)
      : dry(hours), wet(hours), factor(hours), index(hours) {
    for (int c = 1; c <= ClassCount; ++c) {
      dry[1][c] = 0;
      for (int i = 2; i <= hours; ++i) {
        dry[i][c] = HumidityRatio[i][c] >= 1 ? 0.0f : dry[i - 1][c] + 1;
      }
    }
    for (int c = 1; c <= ClassCount; ++c) {
      wet[1][c] = 0;
      for (int i = 2; i <= hours; ++i) {
        const float x = HumidityRatio[i][c];
        if (x >= 1) {
          wet[i][c] = static_cast<float>(static_cast<long double>(wet[i - 1][c]) + 1);
          applied[c] = false;
        }
        if (!(x >= 1)) wet[i][c] = wet[i - 1][c];
        if (!(wet[i][c] > 0)) continue;
        if (dry[i][c] > ResetHours) {
          wet[i][c] = 0;
          applied[c] = false;
        }
        if (dry[i][c] > DeclineHours && !applied[c]) {
          double sum = 0;
          for (int k = i - 167; k <= i; ++k) {
            sum = static_cast<double>(static_cast<long double>(sum) +
                                      static_cast<long double>(HumidityRatio[k][c]));
          }
          factor[i][c] = static_cast<float>(static_cast<long double>(sum) / 168);
          wet[i][c] = static_cast<float>(static_cast<long double>(wet[i][c]) *
                                         static_cast<long double>(factor[i][c]));
          applied[c] = true;
        }
      }
    }
    for (int i = 1; i <= hours; ++i) {
      for (int c = 1; c <= ClassCount; ++c) {
        index[i][c] = static_cast<float>(static_cast<long double>(wet[i][c]) / ClassHours[c]);
      }
    }
  }
};

TEST_F(WetHoursTest, MatchesTheClassByClassAlgorithmOnRandomSpells) {
  // Per class, runs of wet hours (1 to 60) and dry spells (1 to 700 hours,
  // so that declines, resets and spells of exactly 168/169 and 504/505 all
  // occur), with ratios of every kind: exactly 1, just below 1, 0, -0,
  // negative, tiny, around 0.5 to 1.25.
  constexpr int kHours = 60000;
  std::mt19937 random(4242);
  SetRatios(kHours, [](int) { return 0.0f; });
  const float kinds[] = {1.0f,   std::nextafter(1.0f, 0.0f), 0.0f, -0.0f, -0.25f,
                         1e-30f, 0x1p-47f + 0x1p-70f};
  for (int c = 1; c <= ClassCount; ++c) {
    int i = 1;
    bool wet = false;
    while (i <= kHours) {
      int run = wet ? 1 + static_cast<int>(random() % 60) : 1 + static_cast<int>(random() % 700);
      if (!wet && random() % 4 == 0)
        run = (random() % 2 ? 167 : 503) + static_cast<int>(random() % 4);
      for (int k = 0; k < run && i <= kHours; ++k, ++i) {
        const std::uint32_t pick = random() % 16;
        float x = pick < 7 ? kinds[pick] : 0.5f + static_cast<float>(random() % 1000) / 1333.0f;
        if (wet && x < 1) x = 1.0f + static_cast<float>(random() % 100) / 400.0f;
        if (!wet && x >= 1) x = 0.75f;
        HumidityRatio[i][c] = x;
      }
      wet = !wet;
    }
  }
  const Reference expected(HumidityRatio, ClassHours, kHours);
  RunStages();
  for (int i = 1; i <= kHours; ++i) {
    for (int c = 1; c <= ClassCount; ++c) {
      ASSERT_EQ(Bits(DryHours[i][c]), Bits(expected.dry[i][c])) << i << " " << c;
      ASSERT_EQ(Bits(WetHours[i][c]), Bits(expected.wet[i][c])) << i << " " << c;
      ASSERT_EQ(Bits(DeclineFactor[i][c]), Bits(expected.factor[i][c])) << i << " " << c;
      ASSERT_EQ(Bits(MouldIndex[i][c]), Bits(expected.index[i][c])) << i << " " << c;
    }
  }
  int declines = 0;
  for (int i = 1; i <= kHours; ++i) declines += DeclineFactor[i][1] != 0;
  int resets = 0;
  for (int i = 1; i <= kHours; ++i) resets += DryHours[i][1] == 505 && DeclineFactor[i][1] != 0;
  EXPECT_GT(declines, 20);
  EXPECT_GT(resets, 5);
  for (int c = 1; c <= ClassCount; ++c) EXPECT_EQ(DeclineApplied[c], expected.applied[c]) << c;
}

// --- Empty and one-hour input ---------------------------------------------------

TEST_F(WetHoursTest, HourCountZeroSetsRow1AndNothingElse) {
  for (HourTable* table : {&DryHours, &WetHours, &DeclineFactor, &MouldIndex}) {
    for (int c = 1; c <= ClassCount; ++c) (*table)[1][c] = (*table)[2][c] = 7;
  }
  HourCount = 0;
  RunStages();
  for (int c = 1; c <= ClassCount; ++c) {
    EXPECT_EQ(Bits(DryHours[1][c]), Bits(0.0f));
    EXPECT_EQ(Bits(WetHours[1][c]), Bits(0.0f));
    EXPECT_EQ(MouldIndex[1][c], 7.0f);  // ComputeMouldIndex writes no row
    EXPECT_EQ(DeclineFactor[1][c], 7.0f);
    for (HourTable* table : {&DryHours, &WetHours, &DeclineFactor, &MouldIndex}) {
      EXPECT_EQ((*table)[2][c], 7.0f);
    }
  }
}

TEST_F(WetHoursTest, HourCountOne) {
  for (HourTable* table : {&DryHours, &WetHours, &MouldIndex}) {
    for (int c = 1; c <= ClassCount; ++c) (*table)[1][c] = (*table)[2][c] = 7;
  }
  SetRatios(1, [](int) { return 1.2f; });
  RunStages();
  for (int c = 1; c <= ClassCount; ++c) {
    EXPECT_EQ(Bits(DryHours[1][c]), Bits(0.0f));
    EXPECT_EQ(Bits(WetHours[1][c]), Bits(0.0f));
    EXPECT_EQ(Bits(MouldIndex[1][c]), Bits(0.0f));
    for (HourTable* table : {&DryHours, &WetHours, &MouldIndex}) {
      EXPECT_EQ((*table)[2][c], 7.0f);
    }
  }
}

// --- Faults -------------------------------------------------------------------

TEST_F(WetHoursTest, DeclineProductTooLargeRaisesOverflowWithTheHour) {
  // 10 wet hours, then ratios of -3e38: the decline at hour 180 multiplies
  // 10 by a factor of -3e38.
  SetRatios(300, [](int i) { return i >= 2 && i <= 11 ? 1.2f : -3e38f; });
  CountDryHours();
  EXPECT_EQ(FailureOf([&] { AccumulateWetHours(); }),
            "EOverflow: Floating point overflow, hour 180");
  // Class 1: the factor is stored, the count keeps its value before the
  // product, and nothing after the fault is written.
  EXPECT_EQ(Bits(DeclineFactor[180][1]), Bits(-3e38f));
  EXPECT_EQ(WetHours[179][1], 10.0f);
  EXPECT_EQ(WetHours[180][1], 10.0f);
  EXPECT_EQ(WetHours[181][1], 0.0f);
  for (int i = 1; i <= 300; ++i) {
    for (int c = 1; c <= ClassCount; ++c) ASSERT_TRUE(std::isfinite(WetHours[i][c]));
  }
}

TEST_F(WetHoursTest, LargeButFiniteDeclineProductIsStored) {
  SetRatios(300, [](int i) { return i == 2 ? 1.2f : -3e38f; });
  RunStages();
  EXPECT_EQ(Bits(WetHours[171][1]), Bits(-3e38f));
  EXPECT_EQ(Bits(MouldIndex[171][1]), Bits(Index(-3e38f, 1)));
}

TEST_F(WetHoursTest, TheLowestFaultingClassIsReportedAsTheClassByClassOrderWould) {
  // Class 2 overflows at hour 180, class 1 only at hour 219 (49 wet hours,
  // decline at dry count 169). Class by class, class 1 comes first.
  SetRatios(400, [](int) { return 0.5f; });
  SetColumn(1, [](int i) { return i >= 2 && i <= 50 ? 1.2f : -3e38f; });
  SetColumn(2, [](int i) { return i >= 2 && i <= 11 ? 1.2f : -3e38f; });
  CountDryHours();
  EXPECT_EQ(FailureOf([&] { AccumulateWetHours(); }),
            "EOverflow: Floating point overflow, hour 219");
  EXPECT_EQ(WetHours[218][1], 49.0f);
  EXPECT_EQ(Bits(DeclineFactor[219][1]), Bits(-3e38f));
  EXPECT_FALSE(DeclineApplied[1]);
  EXPECT_FALSE(DeclineApplied[2]);
}

TEST_F(WetHoursTest, NotANumberRatioIsAnInvalidOperation) {
  SetRatios(20, [](int) { return 0.5f; });
  HumidityRatio[5][3] = kNaN;
  HumidityRatio[9][1] = kNaN;
  // Class 1 comes first.
  EXPECT_EQ(FailureOf([&] { CountDryHours(); }),
            "EInvalidOp: Invalid floating point operation, hour 9");
  EXPECT_EQ(DryHours[8][1], 7.0f);
  EXPECT_EQ(DryHours[9][1], 0.0f);  // not written
  EXPECT_EQ(FailureOf([&] { AccumulateWetHours(); }),
            "EInvalidOp: Invalid floating point operation, hour 9");
}

TEST_F(WetHoursTest, ClassesBelowAFaultingClassAreComputedInFull) {
  // Class 6 faults at hour 20; class 1, which the class-by-class order
  // computes in full before it, gets its whole timeline.
  SetRatios(700, [](int) { return 0.5f; });
  SetColumn(1, TenWetHoursThenDry);
  HumidityRatio[20][6] = kNaN;
  EXPECT_EQ(FailureOf([&] { CountDryHours(); }),
            "EInvalidOp: Invalid floating point operation, hour 20");
  EXPECT_EQ(FailureOf([&] { AccumulateWetHours(); }),
            "EInvalidOp: Invalid floating point operation, hour 20");
  for (int i = 1; i <= 700; ++i) {
    const float wet = i <= 11    ? static_cast<float>(i - 1)
                      : i <= 179 ? 10.0f
                      : i <= 515 ? 5.0f
                                 : 0.0f;
    ASSERT_EQ(Bits(WetHours[i][1]), Bits(wet)) << i;
    ASSERT_EQ(Bits(DeclineFactor[i][1]), Bits(i == 180 || i == 516 ? 0.5f : 0.0f)) << i;
    ASSERT_EQ(DryHours[i][1], i <= 11 ? 0.0f : static_cast<float>(i - 11)) << i;
    ASSERT_EQ(DryHours[i][5], static_cast<float>(i - 1)) << i;
  }
  EXPECT_TRUE(DeclineApplied[1]);
  EXPECT_FALSE(DeclineApplied[6]);
}

TEST_F(WetHoursTest, ClassesAboveAFaultingClassKeepTheirFlagsFalse) {
  // Class 3 declines at hour 180; class 1 faults at hour 600. Class by
  // class, class 3 is never reached, so its flag keeps the False it starts
  // with.
  SetRatios(700, [](int) { return 0.5f; });
  SetColumn(3, TenWetHoursThenDry);
  CountDryHours();
  HumidityRatio[600][1] = kNaN;
  EXPECT_EQ(FailureOf([&] { AccumulateWetHours(); }),
            "EInvalidOp: Invalid floating point operation, hour 600");
  for (int c = 1; c <= ClassCount; ++c) EXPECT_FALSE(DeclineApplied[c]) << c;
}

TEST_F(WetHoursTest, MouldIndexFaultInsideABlockOfRows) {
  SetRatios(10, [](int) { return 1.2f; });
  RunStages();
  WetHours[6][3] = std::numeric_limits<float>::infinity();
  for (int c = 1; c <= ClassCount; ++c) MouldIndex[6][c] = MouldIndex[7][c] = 0;
  EXPECT_EQ(FailureOf([&] { ComputeMouldIndex(); }), "EOverflow: Floating point overflow, hour 6");
  for (int c = 1; c <= ClassCount; ++c) {
    EXPECT_EQ(Bits(MouldIndex[5][c]), Bits(Index(4, c))) << c;
    EXPECT_EQ(Bits(MouldIndex[6][c]), Bits(c <= 2 ? Index(5, c) : 0.0f)) << c;
    EXPECT_EQ(Bits(MouldIndex[7][c]), Bits(0.0f)) << c;
  }
}

TEST_F(WetHoursTest, MouldIndexFaults) {
  SetRatios(3, [](int) { return 0.5f; });
  RunStages();
  ClassHours[2] = 0;  // 0 / 0 at hour 1
  EXPECT_EQ(FailureOf([&] { ComputeMouldIndex(); }),
            "EInvalidOp: Invalid floating point operation, hour 1");
  WetHours[1][2] = 1;  // 1 / 0
  EXPECT_EQ(FailureOf([&] { ComputeMouldIndex(); }),
            "EZeroDivide: Floating point division by zero, hour 1");
}

}  // namespace
}  // namespace varno
