// Axis labels read "#,##0.###" with the locale's separators.
#include "window/axis_labels.h"

#include <gtest/gtest.h>

namespace varno {
namespace {

TEST(FormatAxisValueTest, GroupsAndDropsTrailingZerosInTwoLocales) {
  const QLocale english(QLocale::English, QLocale::UnitedStates);
  const QLocale german(QLocale::German, QLocale::Germany);
  struct Case {
    double value;
    const char* english;
    const char* german;
  };
  const Case cases[] = {
      {0, "0", "0"},
      {0.1, "0.1", "0,1"},
      {0.30000000000000004, "0.3", "0,3"},  // 3 x 0.1 as a tick comes out
      {1, "1", "1"},
      {1.5, "1.5", "1,5"},
      {999, "999", "999"},
      {1000, "1,000", "1.000"},
      {1234.5, "1,234.5", "1.234,5"},
      {17520, "17,520", "17.520"},
      {10000000, "10,000,000", "10.000.000"},
      {1.23456, "1.235", "1,235"},  // three decimals at most, rounded
      {2.0004, "2", "2"},           // rounds to a whole number: no separator
      {0.0004, "0", "0"},
      {-0.0004, "0", "0"},  // no "-0"
      {-2.25, "-2.25", "-2,25"},
      {-1234567.125, "-1,234,567.125", "-1.234.567,125"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatAxisValue(c.value, english).toStdString(), c.english) << c.value;
    EXPECT_EQ(FormatAxisValue(c.value, german).toStdString(), c.german) << c.value;
  }
}

}  // namespace
}  // namespace varno
