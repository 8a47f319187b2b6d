// The chart's data as CSV: the header, the hour and its stamp, quoting, and
// values as the shortest text that reads back as the same float, with a
// full stop whatever the C locale says.
#include "io/data_csv.h"

#include <clocale>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/testing/test_support.h"

namespace varno {
namespace {

TEST(DataCsvTest, WritesHeaderAndRowsExactly) {
  const std::vector<std::string> titles = {"1 day", "a,b"};
  std::string out;
  AppendCsvHeader(titles, out);
  EXPECT_EQ(out, "hour,time stamp,1 day,\"a,b\"\r\n");

  const struct {
    std::int64_t hour;
    std::optional<std::string_view> stamp;
    std::vector<float> values;
    std::string line;
  } cases[] = {
      {1, "2001-01-01 00:00", {0.0f, 1.0f}, "1,2001-01-01 00:00,0,1\r\n"},
      {17520, std::nullopt, {1.0f / 24, 2.7f}, "17520,,0.041666668,2.7\r\n"},
      {10000000, "", {1e-7f, 0.1f}, "10000000,,1e-07,0.1\r\n"},
      {2, "say \"noon\", 12:00", {-0.0f}, "2,\"say \"\"noon\"\", 12:00\",-0\r\n"},
      {3, "two\nlines", {}, "3,\"two\nlines\"\r\n"},
      {4, "x", {16777216.0f, 3.4028235e38f}, "4,x,16777216,3.4028235e+38\r\n"},
      {-12, std::nullopt, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0.25f}, "-12,,1,2,3,4,5,6,7,8,9,0.25\r\n"},
      {0, "z", {0.0001f, 123456.0f, 1e6f}, "0,z,1e-04,123456,1e+06\r\n"},
      // The smallest values, where the digits are few and the gaps uneven.
      {5, "", {1e-45f, 1.17549435e-38f, 0.001f}, "5,,1e-45,1.1754944e-38,0.001\r\n"},
      {6, "", {123456.79f, 0.000123f, 1e10f}, "6,,123456.79,0.000123,1e+10\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::string row;
    AppendCsvRow(c.hour, c.stamp, c.values, row);
    EXPECT_EQ(row, c.line);
  }
}

TEST(DataCsvTest, NeverTakesTheLocalesSeparator) {
  const auto env = testing::CommaLocaleEnvironment();
  if (!env) GTEST_SKIP() << "no comma locale can be built here";
  ::setenv("LOCPATH", env->at("LOCPATH").c_str(), 1);
  ASSERT_NE(std::setlocale(LC_ALL, env->at("LC_ALL").c_str()), nullptr);
  std::string row;
  AppendCsvRow(1, std::nullopt, std::vector<float>{0.5f}, row);
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(row, "1,,0.5\r\n");
}

}  // namespace
}  // namespace varno
