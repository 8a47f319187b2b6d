// varno-import's command line: where it writes, that it replaces nothing
// without --force, its report and exit codes, and the options it passes on.
#include "shell/import_command.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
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

// Out of memory is told, with exit 1, not an abort: a source larger than
// the memory the process may take (a sparse file), under a limit set in a
// child. A sanitizer's shadow memory does not fit under such a limit.
TEST(ImportCommandTest, OutOfMemoryIsToldAndExitsOne) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "an address-space limit does not hold a sanitizer's shadow memory";
#else
  constexpr int kLimitNotHeld = 97;
  testing::TempDir dir;
  const std::string source = dir.File("huge.csv");
  const int fd = open(source.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, off_t{4} << 30), 0);  // 4 GiB of holes
  close(fd);
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipe_fds[0]);
    // What the process holds now, and 256 MiB more.
    unsigned long pages = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
      if (std::fscanf(statm, "%lu", &pages) != 1) pages = 0;
      std::fclose(statm);
    }
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max =
        static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) +
        (rlim_t{256} << 20);
    int code = 99;
    std::string out;
    std::string err;
    if (setrlimit(RLIMIT_AS, &limit) == 0) {
      // An emulator (qemu-user) takes the limit and does not hold its guest
      // to it: then more than the limit can still be had.
      // (Held in a volatile, so that no compiler drops the request.)
      void* volatile beyond = std::malloc(std::size_t{512} << 20);
      if (beyond != nullptr) {
        std::free(beyond);
        _exit(kLimitNotHeld);
      }
      code = RunImportCommand({source, "-o", dir.File("Inputm.txt")}, '.', out, err);
    }
    const ssize_t put = write(pipe_fds[1], err.data(), err.size());
    _exit(put == static_cast<ssize_t>(err.size()) ? code : 98);
  }
  close(pipe_fds[1]);
  std::string err;
  char buffer[256];
  for (ssize_t got; (got = read(pipe_fds[0], buffer, sizeof buffer)) > 0;) {
    err.append(buffer, static_cast<std::size_t>(got));
  }
  close(pipe_fds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status);
  if (WEXITSTATUS(status) == kLimitNotHeld) {
    GTEST_SKIP() << "an address-space limit is not held here (an emulator?)";
  }
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(err, "varno-import: " + source + ": Out of memory\n");
  EXPECT_FALSE(FileExists(dir.File("Inputm.txt")));
#endif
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
  const CommandRun backwards = Import({Fixture("gap_10_hours.csv"), "--from", "2023-11-05T03:00",
                                       "--until", "2023-11-04", "-o", "-"});
  EXPECT_EQ(backwards.code, 2);
  EXPECT_EQ(backwards.err, "--from '2023-11-05T03:00' is later than --until '2023-11-04'\n");
  EXPECT_EQ(backwards.out, "");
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
