// varno-import's command line: where it writes, that it replaces nothing
// without --force, its report and exit codes, and the options it passes on.
#include "shell/import_command.h"

#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/testing/test_support.h"

namespace varno {
namespace {

using testing::FileExists;
using testing::ReadFile;
using testing::WriteFile;

std::string Fixture(const std::string& name) {
  return std::string(VARNO_SOURCE_DIR) + "/tests/data/import/" + name;
}

struct CommandRun {
  int code;
  std::string out;
  std::string err;
};

CommandRun Import(const std::vector<std::string>& args, char decimal = '.') {
  CommandRun run{};
  run.code = RunImportCommand(args, decimal, run.out, run.err);
  return run;
}

TEST(ImportCommandTest, WritesInputmHereAndReplacesNothingWithoutForce) {
  testing::TempDir dir;
  testing::ScopedWorkingDirectory here(dir.path());
  const std::string source = Fixture("5_minute_dmy.csv");
  const std::string expected = ReadFile(source + ".expected");

  CommandRun run = Import({source});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(ReadFile("Inputm.txt"), expected);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(
      run.err.find("  day and month: day first: the steps between rows (0 jumps against 1)\n"),
      std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("wrote 3 hours to Inputm.txt\n"), std::string::npos);

  WriteFile("Inputm.txt", "mine\n");
  run = Import({source});
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(
      run.err.find("varno-import: Inputm.txt: it exists; --force replaces it; nothing written\n"),
      std::string::npos)
      << run.err;
  EXPECT_EQ(ReadFile("Inputm.txt"), "mine\n");

  run = Import({source, "--force"});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(ReadFile("Inputm.txt"), expected);

  // -o FILE and -o - (standard output); the locale's decimal comma.
  run = Import({source, "-o", "other.txt"}, ',');
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(ReadFile("other.txt").substr(0, 42), "2024-02-01 22:00\t18,224999999999998\t0,625\t");
  run = Import({"--write-decimal", ".", source, "-o", "-"}, ',');
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.out, expected);
}

TEST(ImportCommandTest, AFailedImportWritesNothingAndExitsOne) {
  testing::TempDir dir;
  testing::ScopedWorkingDirectory here(dir.path());
  CommandRun run = Import({Fixture("gap_10_hours.csv")});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err.rfind(Fixture("gap_10_hours.csv") + ":6: no reading from 2023-11-05 04:00 to "
                                                        "2023-11-05 13:00 (10 hours);",
                          0),
            0u)
      << run.err;
  EXPECT_FALSE(FileExists("Inputm.txt"));
  run = Import({"missing.csv"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err.rfind("varno-import: missing.csv: ", 0), 0u);
  EXPECT_FALSE(FileExists("Inputm.txt"));
  // Options the report lets a user change get through: the part before the gap.
  run = Import({Fixture("gap_10_hours.csv"), "--until", "2023-11-05T03:00"});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(ReadFile("Inputm.txt").substr(0, 17), "2023-11-05 00:00\t");
}

TEST(ImportCommandTest, BadOptionsExitTwoAndHelpAndVersionExitZero) {
  const struct {
    std::vector<std::string> args;
    const char* err;
  } bad[] = {
      {{}, "varno-import: no SOURCE\n"},
      {{"a.csv", "b.csv"}, "varno-import: one SOURCE only\n"},
      {{"a.csv", "--frobnicate"}, "varno-import: unknown option --frobnicate\n"},
      {{"a.csv", "-o"}, "varno-import: -o needs a file name\n"},
      {{"a.csv", "--decimal", ";"}, "varno-import: --decimal takes . or ,\n"},
      {{"a.csv", "--day-first", "--month-first"},
       "varno-import: --day-first and --month-first exclude each other\n"},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(c.err);
    const CommandRun run = Import(c.args);
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err, std::string(c.err) + "Try 'varno-import --help'.\n");
  }
  const CommandRun columns = Import({Fixture("1_minute_iso.csv"), "--columns", "1,2,9", "-o", "-"});
  EXPECT_EQ(columns.code, 2);
  EXPECT_NE(columns.err.find("--columns: '9' names no column"), std::string::npos);
  // The same order twice is no contradiction.
  const CommandRun twice =
      Import({Fixture("5_minute_dmy.csv"), "--day-first", "--day-first", "-o", "-"});
  EXPECT_EQ(twice.code, 0) << twice.err;
  EXPECT_EQ(twice.out.rfind("2024-02-01 22:00\t", 0), 0u);
  const CommandRun help = Import({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_EQ(help.out, ImportUsage());
  const CommandRun version = Import({"--version"});
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out.rfind("varno-import ", 0), 0u);
}

TEST(ImportCommandTest, WritesTheDecimalSeparatorOfTheLocale) {
  EXPECT_EQ(LocaleDecimal(), '.');  // the C locale
  const auto env = testing::CommaLocaleEnvironment();
  if (!env) GTEST_SKIP() << "no comma locale can be built here";
  ::setenv("LOCPATH", env->at("LOCPATH").c_str(), 1);
  ASSERT_NE(std::setlocale(LC_ALL, env->at("LC_ALL").c_str()), nullptr);
  const char decimal = LocaleDecimal();
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(decimal, ',');
}

}  // namespace
}  // namespace varno
