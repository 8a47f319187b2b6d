// A whole run of the program on the bundled example climate, its result file
// held to lines kept from an earlier run (tests/data/example_excerpt.txt):
// every line of the excerpt must come back byte for byte at its hour.
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "io/file_format.h"
#include "tests/testing/test_support.h"

namespace varno {
namespace {

using testing::ReadFile;
using testing::RunVarno;
using testing::TempDir;
using testing::WriteFile;

// The lines of a result file, each with its CR LF.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    const std::size_t next = end == std::string::npos ? text.size() : end + 1;
    lines.push_back(text.substr(at, next - at));
    at = next;
  }
  return lines;
}

TEST(ExampleRunTest, TheResultFileHoldsTheKeptLines) {
  const std::string source(VARNO_SOURCE_DIR);
  const std::string input = ReadFile(source + "/examples/Inputm.txt");
  const std::vector<std::string> excerpt =
      Lines(ReadFile(source + "/tests/data/example_excerpt.txt"));
  ASSERT_EQ(excerpt.size(), 10u);

  TempDir dir;
  WriteFile(dir.File(kClimateFileName), input);
  const testing::RunResult run = RunVarno(dir.path());
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::vector<std::string> lines = Lines(ReadFile(dir.File(kResultFileName)));

  // One line per record, each the hour and the fields of the fixed layout.
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(std::count(input.begin(), input.end(), '\n')));
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::size_t hour_width = std::max<std::size_t>(kHourWidth, std::to_string(k + 1).size());
    ASSERT_EQ(lines[k].size(), hour_width + kLineTailSize) << "hour " << k + 1;
  }
  for (const std::string& kept : excerpt) {
    const int hour = std::stoi(kept);
    SCOPED_TRACE("hour " + std::to_string(hour));
    ASSERT_GE(hour, 1);
    ASSERT_LE(static_cast<std::size_t>(hour), lines.size());
    EXPECT_EQ(lines[static_cast<std::size_t>(hour - 1)], kept);
  }
}

}  // namespace
}  // namespace varno
