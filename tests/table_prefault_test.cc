// The table prefaulter only brings pages in: it never changes a value, and
// it stops promptly whatever it still has to do.
#include "model/table_prefault.h"

#include <gtest/gtest.h>

#include "model/hour_tables.h"
#include "model/hour_tables_internal.h"

namespace varno {
namespace {

TEST(TablePrefaulterTest, PopulatesWithoutChangingValues) {
  ResetModelStorage(300000);
  CritHumidity[1][1] = 0.5f;
  MouldIndex[200000][6] = 2.25f;
  {
    TablePrefaulter prefaulter;
    prefaulter.Reach(100000);
    // Values written while it runs survive it.
    WetHours[150000][3] = -7.0f;
    prefaulter.Reach(250000);
  }
  EXPECT_EQ(CritHumidity[1][1], 0.5f);
  EXPECT_EQ(MouldIndex[200000][6], 2.25f);
  EXPECT_EQ(WetHours[150000][3], -7.0f);
  EXPECT_EQ(HumidityRatio[250000][1], 0.0f);
  EXPECT_EQ(DeclineFactor[250000][1], 0.0f);
  ResetModelStorage(300000);
}

TEST(TablePrefaulterTest, StopsWhateverItStillHasToDo) {
  // Each prefaulter is asked for every row and destroyed at once; the
  // destructor must stop and join it (a hang fails the test by time-out),
  // and the far end of the tables stays untouched zeros.
  for (int k = 0; k < 20; ++k) {
    TablePrefaulter prefaulter;
    prefaulter.Reach(MaxHours + 5);  // clamped to the tables
  }
  EXPECT_EQ(MouldIndex[MaxHours][ClassCount], 0.0f);
  EXPECT_EQ(CritHumidity[1][1], 0.0f);
}

}  // namespace
}  // namespace varno
