// The table prefaulter only brings pages in: it never changes a value, it
// stops promptly whatever it still has to do, and it touches no table before
// they are reserved.
#include "model/table_prefault.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "model/hour_tables.h"
#include "model/model_state.h"

namespace varno {
namespace {

// A value for row i, class c of table t that no table holds by itself.
float Mark(int t, int i, int c) {
  return static_cast<float>(t * 7 + c) + static_cast<float>(i) / 1024;
}

class TablePrefaulterTest : public ::testing::Test {
 protected:
  void SetUp() override { state_.ReserveHourTables(); }

  // Marks one row in every 1000 (a few per page) of every table, rows
  // first..rows.
  void MarkRows(int first, int rows) {
    for (int t = 0; t < 6; ++t) {
      for (int i = first; i <= rows; i += 1000) {
        for (int c = 1; c <= ClassCount; ++c) (*tables_[t])[i][c] = Mark(t, i, c);
      }
    }
  }

  // How many marks of rows first..rows are gone.
  int LostMarks(int first, int rows) const {
    int lost = 0;
    for (int t = 0; t < 6; ++t) {
      for (int i = first; i <= rows; i += 1000) {
        for (int c = 1; c <= ClassCount; ++c) lost += (*tables_[t])[i][c] != Mark(t, i, c);
      }
    }
    return lost;
  }

  ModelState state_;
  HourTable* const tables_[6] = {&state_.HumidityRatio, &state_.CritHumidity,  &state_.DryHours,
                                 &state_.WetHours,      &state_.DeclineFactor, &state_.MouldIndex};
};

TEST_F(TablePrefaulterTest, PopulatesWithoutChangingValues) {
  constexpr int kRows = 300001;
  // Values written before it starts, and while it runs, in every page it
  // populates (some of them already in memory, some not yet).
  MarkRows(1, 150001);
  {
    TablePrefaulter prefaulter(state_);
    prefaulter.Reach(100000);
    MarkRows(150001, kRows);
    prefaulter.Reach(kRows);
  }
  EXPECT_EQ(LostMarks(1, kRows), 0);
}

TEST_F(TablePrefaulterTest, StopsWhateverItStillHasToDo) {
  // Each prefaulter is asked for every row and destroyed at once; the
  // destructor must stop and join it (a hang fails the test by time-out).
  // Marks at both ends of the tables survive it.
  MarkRows(1, 2001);
  for (int t = 0; t < 6; ++t) (*tables_[t])[MaxHours][ClassCount] = Mark(t, MaxHours, ClassCount);
  for (int k = 0; k < 20; ++k) {
    TablePrefaulter prefaulter(state_);
    prefaulter.Reach(MaxHours + 5);  // clamped to the tables
  }
  EXPECT_EQ(LostMarks(1, 2001), 0);
  for (int t = 0; t < 6; ++t) {
    EXPECT_EQ((*tables_[t])[MaxHours][ClassCount], Mark(t, MaxHours, ClassCount)) << t;
  }
}

// Started before the reservation, as the pipeline starts it, it waits; told
// of rows before the tables exist, it refuses at once instead of touching
// them.
TEST(TablePrefaulterReservationTest, RowsBeforeTheReservationAreRefused) {
  ModelState state;
  TablePrefaulter prefaulter(state);
  EXPECT_THROW(prefaulter.Reach(1000), std::logic_error);
  state.ReserveHourTables();
  state.CritHumidity[1000][ClassCount] = 1.5f;
  prefaulter.Reach(1000);
  EXPECT_EQ(state.CritHumidity[1000][ClassCount], 1.5f);
  EXPECT_THROW(state.ReserveHourTables(), std::logic_error);
}

}  // namespace
}  // namespace varno
