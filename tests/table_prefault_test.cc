// The table prefaulter only brings MouldIndex's pages in: it never changes a value, it
// stops promptly whatever it still has to do, and it touches no table before
// they are reserved.
#include "model/table_prefault.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "model/hour_tables.h"
#include "model/model_state.h"

namespace varno {
namespace {

// A value for row i, class c that no table holds by itself.
float Mark(int i, int c) { return static_cast<float>(7 + c) + static_cast<float>(i) / 1024; }

class TablePrefaulterTest : public ::testing::Test {
 protected:
  void SetUp() override { state_.ReserveHourTables(); }

  // Marks one row in every 1000 (a few per page) of MouldIndex, rows
  // first..rows.
  void MarkRows(int first, int rows) {
    for (int i = first; i <= rows; i += 1000) {
      for (int c = 1; c <= ClassCount; ++c) table_[i][c] = Mark(i, c);
    }
  }

  // How many marks of rows first..rows are gone.
  int LostMarks(int first, int rows) const {
    int lost = 0;
    for (int i = first; i <= rows; i += 1000) {
      for (int c = 1; c <= ClassCount; ++c) lost += table_[i][c] != Mark(i, c);
    }
    return lost;
  }

  ModelState state_;
  HourTable& table_ = state_.MouldIndex;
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
  table_[MaxHours][ClassCount] = Mark(MaxHours, ClassCount);
  for (int k = 0; k < 20; ++k) {
    TablePrefaulter prefaulter(state_);
    prefaulter.Reach(MaxHours + 5);  // clamped to the tables
  }
  EXPECT_EQ(LostMarks(1, 2001), 0);
  EXPECT_EQ(table_[MaxHours][ClassCount], Mark(MaxHours, ClassCount));
}

// Started before the reservation, as the pipeline starts it, it waits; told
// of rows before the tables exist, it refuses at once instead of touching
// them.
TEST(TablePrefaulterReservationTest, RowsBeforeTheReservationAreRefused) {
  ModelState state;
  TablePrefaulter prefaulter(state);
  EXPECT_THROW(prefaulter.Reach(1000), std::logic_error);
  state.ReserveHourTables();
  state.MouldIndex[1000][ClassCount] = 1.5f;
  prefaulter.Reach(1000);
  EXPECT_EQ(state.MouldIndex[1000][ClassCount], 1.5f);
  EXPECT_THROW(state.ReserveHourTables(), std::logic_error);
}

}  // namespace
}  // namespace varno
