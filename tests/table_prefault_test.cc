// The table prefaulter only brings pages in: it never changes a value, and
// it stops promptly whatever it still has to do.
#include "model/table_prefault.h"

#include <gtest/gtest.h>

#include "model/hour_tables.h"
#include "model/hour_tables_internal.h"

namespace varno {
namespace {

// A value for row i, class c of table t that no table holds by itself.
float Mark(int t, int i, int c) {
  return static_cast<float>(t * 7 + c) + static_cast<float>(i) / 1024;
}

HourTable* const kTables[] = {&HumidityRatio, &CritHumidity,  &DryHours,
                              &WetHours,      &DeclineFactor, &MouldIndex};

// Marks one row in every 1000 (a few per page) of every table, rows 1..rows.
void MarkRows(int rows) {
  for (int t = 0; t < 6; ++t) {
    for (int i = 1; i <= rows; i += 1000) {
      for (int c = 1; c <= ClassCount; ++c) (*kTables[t])[i][c] = Mark(t, i, c);
    }
  }
}

// How many marks of rows first..rows are gone.
int LostMarks(int first, int rows) {
  int lost = 0;
  for (int t = 0; t < 6; ++t) {
    for (int i = first; i <= rows; i += 1000) {
      for (int c = 1; c <= ClassCount; ++c) lost += (*kTables[t])[i][c] != Mark(t, i, c);
    }
  }
  return lost;
}

TEST(TablePrefaulterTest, PopulatesWithoutChangingValues) {
  constexpr int kRows = 300001;
  ResetModelStorage(kRows);
  // Values written before it starts, and while it runs, in every page it
  // populates (some of them already in memory, some not yet).
  MarkRows(150001);
  {
    TablePrefaulter prefaulter;
    prefaulter.Reach(100000);
    for (int t = 0; t < 6; ++t) {
      for (int i = 150001; i <= kRows; i += 1000) {
        for (int c = 1; c <= ClassCount; ++c) (*kTables[t])[i][c] = Mark(t, i, c);
      }
    }
    prefaulter.Reach(kRows);
  }
  EXPECT_EQ(LostMarks(1, kRows), 0);
  ResetModelStorage(kRows);
}

TEST(TablePrefaulterTest, StopsWhateverItStillHasToDo) {
  // Each prefaulter is asked for every row and destroyed at once; the
  // destructor must stop and join it (a hang fails the test by time-out).
  // Marks at both ends of the tables survive it.
  MarkRows(2001);
  for (int t = 0; t < 6; ++t) (*kTables[t])[MaxHours][ClassCount] = Mark(t, MaxHours, ClassCount);
  for (int k = 0; k < 20; ++k) {
    TablePrefaulter prefaulter;
    prefaulter.Reach(MaxHours + 5);  // clamped to the tables
  }
  EXPECT_EQ(LostMarks(1, 2001), 0);
  for (int t = 0; t < 6; ++t) {
    EXPECT_EQ((*kTables[t])[MaxHours][ClassCount], Mark(t, MaxHours, ClassCount)) << t;
  }
  ResetModelStorage(2001);
  for (HourTable* table : kTables) (*table)[MaxHours][ClassCount] = 0;
}

}  // namespace
}  // namespace varno
