// Result files that cannot be written, against the real program without a
// display: the report names the error, the exit code is 1, the climate file
// is untouched and an earlier result file keeps its contents.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "io/file_format.h"
#include "tests/testing/test_support.h"

namespace varno {
namespace {

using testing::FileExists;
using testing::ReadFile;
using testing::RunVarno;
using testing::Shell;
using testing::TempDir;
using testing::WriteFile;

// Three hours of climate, each line tab-separated and ending in CR LF, enough for the run to reach
// the point of writing results.
constexpr char kClimate[] = "a\t20\t1\t\r\nb\t20\t1\t\r\nc\t20\t0.5\t\r\n";
// What the result file held before the run; cases that start with it compare against it
// afterwards, so a failed write must leave these bytes intact.
constexpr char kEarlier[] = "earlier results\r\n";

TEST(OutputFaultsTest, EachFaultIsReportedAndNothingElseChanges) {
  struct Case {
    const char* name;
    std::function<void(const TempDir&)> prepare;
    const char* report;
    std::function<void(const TempDir&)> check_output;
    // Set for the permission case, which needs a user without root's power to write anyway.
    bool unprivileged = false;
  };
  // Shared check for cases whose result file existed beforehand.
  const auto unchanged = [](const TempDir& dir) {
    EXPECT_EQ(ReadFile(dir.File(kResultFileName)), kEarlier);
  };
  const Case cases[] = {
      {"read-only file",
       [](const TempDir& dir) {
         WriteFile(dir.File(kResultFileName), kEarlier);
         Shell("chmod 0444 '" + dir.File(kResultFileName) + "'");
       },
       "Outputm.txt: File access denied.\n", unchanged},
      {"a directory",
       [](const TempDir& dir) { Shell("mkdir '" + dir.File(kResultFileName) + "'"); },
       "Outputm.txt: File access denied.\n",
       [](const TempDir& dir) {
         // The directory in the result file's place must still be a directory: the program neither
         // removes nor replaces it.
         EXPECT_EQ(Shell("test -d '" + dir.File(kResultFileName) + "'"), 0);
       }},
      {"full disk",
       [](const TempDir& dir) { Shell("ln -s /dev/full '" + dir.File(kResultFileName) + "'"); },
       "Outputm.txt: I/O error 112.\n",
       [](const TempDir& dir) {
         EXPECT_EQ(Shell("test -L '" + dir.File(kResultFileName) + "'"), 0);
       }},
      {"folder without write permission",
       [](const TempDir& dir) { Shell("chmod 0555 '" + dir.path() + "'"); },
       "Outputm.txt: File access denied.\n",
       [](const TempDir& dir) { EXPECT_FALSE(FileExists(dir.File(kResultFileName))); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<unsigned> user;
    if (c.unprivileged && ::geteuid() == 0) {
      user = 65534;  // root would write anyway
    }
    // A folder that user can reach, wherever the build tree lies.
    TempDir dir(user ? TempDir::Reach::kEveryUser : TempDir::Reach::kOwner);
    WriteFile(dir.File(kClimateFileName), kClimate);
    c.prepare(dir);
    const auto run = RunVarno(dir.path(), {}, user);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, c.report);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ReadFile(dir.File(kClimateFileName)), kClimate);
    c.check_output(dir);
  }
}

TEST(OutputFaultsTest, AFileLockedByAnotherProgram) {
  TempDir dir;
  WriteFile(dir.File(kClimateFileName), kClimate);
  WriteFile(dir.File(kResultFileName), kEarlier);
  // An exclusive flock, taken through a read-only descriptor, is held until after the run, so the
  // program's write meets the lock.
  const int holder = ::open(dir.File(kResultFileName).c_str(), O_RDONLY);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  const auto run = RunVarno(dir.path());
  ::close(holder);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, "Outputm.txt: I/O error 32.\n");
  // Neither file changes when the write is refused.
  EXPECT_EQ(ReadFile(dir.File(kResultFileName)), kEarlier);
  EXPECT_EQ(ReadFile(dir.File(kClimateFileName)), kClimate);
}

}  // namespace
}  // namespace varno
