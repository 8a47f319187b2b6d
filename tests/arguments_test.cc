// The program's command line, as a user meets it: --help and --version print
// to standard output and end with 0; any other argument is refused with exit
// code 2 and a line that names the file varno reads, and nothing is read or
// written.
#include "shell/arguments.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "io/file_format.h"
#include "tests/testing/test_support.h"

namespace varno {
namespace {

using testing::FileExists;
using testing::ReadFile;
using testing::RunVarno;
using testing::TempDir;
using testing::WriteFile;

TEST(ArgumentsTest, HelpAndVersionPrintToStandardOutputOnly) {
  struct Case {
    std::vector<std::string> args;
    const char* out_starts;
  };
  const Case cases[] = {{{"--help"}, "Usage: varno\n"}, {{"--version"}, "varno 1."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    // No climate: one that were read would fail with 217.
    const TempDir dir;
    const auto run = RunVarno(dir.path(), {}, std::nullopt, c.args);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out.rfind(c.out_starts, 0), 0u) << run.out;
    EXPECT_EQ(run.out.back(), '\n');
    EXPECT_EQ(run.err, "");
    EXPECT_FALSE(FileExists(dir.File(kResultFileName)));
  }
  const TempDir dir;
  EXPECT_NE(RunVarno(dir.path(), {}, std::nullopt, {"--help"}).out.find("varno-import"),
            std::string::npos);
}

TEST(ArgumentsTest, AnyOtherArgumentIsRefusedAndNothingIsReadOrWritten) {
  const std::vector<std::vector<std::string>> cases = {
      {"other/Inputm.txt"}, {"Inputm.txt"}, {"-h"}, {"--help", "x"}, {"--version", "--help"}, {""}};
  for (const auto& args : cases) {
    SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
    const TempDir dir;
    WriteFile(dir.File(kClimateFileName), "1\t20\t0.9\t\r\n");
    WriteFile(dir.File(kResultFileName), "kept\r\n");
    const auto run = RunVarno(dir.path(), {}, std::nullopt, args);
    EXPECT_EQ(run.exit_code, kUsageExitCode);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("reads Inputm.txt in the working folder"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("varno-import"), std::string::npos) << run.err;
    EXPECT_EQ(ReadFile(dir.File(kResultFileName)), "kept\r\n");
  }
}

}  // namespace
}  // namespace varno
