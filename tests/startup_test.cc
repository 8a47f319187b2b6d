// The program as a user runs it without a display: the start-up order, the
// failure reports on standard error, the exit codes, and what happens to
// "Outputm.txt" on the way.
#include "shell/startup.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <clocale>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "io/file_errors.h"
#include "io/file_format.h"
#include "tests/testing/test_support.h"

namespace varno {
namespace {

using testing::FileExists;
using testing::ReadFile;
using testing::RunVarno;
using testing::TempDir;
using testing::WriteFile;

// Each path loses its directories and everything from its first dot on, keeps its first character
// and lowers the rest: "C:/Tools/SAMPLE.EXE" gives "Sample", "./my.tool.bin" gives "my", and an
// empty path gives an empty title.
TEST(ApplicationTitleTest, CutsAtTheFirstDotAndLowersTheRest) {
  const std::pair<const char*, const char*> cases[] = {
      {"/usr/bin/varno", "varno"}, {"C:/Tools/SAMPLE.EXE", "Sample"},     {"VARNO", "Varno"},
      {"./my.tool.bin", "my"},     {"/opt/x/Mould-Model", "Mould-model"}, {"", ""},
  };
  for (const auto& [path, title] : cases) EXPECT_EQ(ApplicationTitle(path), title) << path;
  // Letters beyond ASCII are lowered too, in the locale's character set.
  std::setlocale(LC_ALL, "C.UTF-8");
  EXPECT_EQ(ApplicationTitle("/opt/V\xC3\x84RNO.bin"), "V\xC3\xA4rno");
  EXPECT_EQ(ApplicationTitle("\xC3\x84PFEL"), "\xC3\x84pfel");
  std::setlocale(LC_ALL, "C");
}

// A full stop is added only when the last byte is above '.': a blank and a comma stay as they are,
// a slash gets one, a message already ending in '.' is left alone, and the trailing byte of a
// UTF-8 character counts as above it.
TEST(WithFullStopTest, AppendsOnlyAfterCharactersAboveTheFullStop) {
  const std::pair<const char*, const char*> cases[] = {
      {"File access denied", "File access denied."},
      {"I/O error 32", "I/O error 32."},
      {"Done.", "Done."},
      {"ends in a blank ", "ends in a blank "},
      {"ends in a comma,", "ends in a comma,"},
      {"ends in a slash/", "ends in a slash/."},
      {"", ""},
      {"caf\xC3\xA9", "caf\xC3\xA9."},
  };
  for (const auto& [message, shown] : cases) EXPECT_EQ(WithFullStop(message), shown);
}

// A start-up failure with the given cause.
void ExpectStartupFailure(const testing::RunResult& run, const std::string& cause) {
  // Only the cause that StartupFailureCause takes from the run is compared.
  EXPECT_EQ(testing::StartupFailureCause(run), cause);
}

// Each test gets a fresh temporary directory, and Input and Output name the climate and result
// files inside it.
class HeadlessRunTest : public ::testing::Test {
 protected:
  TempDir dir_;
  std::string Input() const { return dir_.File(kClimateFileName); }
  std::string Output() const { return dir_.File(kResultFileName); }
};

TEST_F(HeadlessRunTest, StartupFailuresLeaveOutputmUntouched) {
  struct Case {
    const char* name;
    const char* input;  // nullptr: no file
    const char* cause;
  };
  const Case cases[] = {
      {"missing file", nullptr, "Inputm.txt: The specified file was not found"},
      {"bad number", "a\t1\t0.5\t\r\nb\t2\t0.5\t\r\nc\tabc\t0.5\t\r\n",
       "Inputm.txt:3: field 2: 'abc' is not a valid floating point value"},
      {"overflow",
       "a\t1\t0.5\t\nb\t1\t0.5\t\na\t1\t0.5\t\nb\t1\t0.5\t\n"
       "a\t1\t0.5\t\nb\t1\t0.5\t\nc\t-1e39\t0.5\t\n",
       "Inputm.txt:7: Floating point overflow"},
      {"header line", "Time\tT\tRH\t\n",
       "Inputm.txt:1: field 2: 'T' is not a valid floating point value"},
      {"humidity without the tab after it", "a\t1\t0.5\t\r\nb\t2\t0.5\r\n",
       "Inputm.txt:2: field 3: '' is not a valid floating point value (the line ends without a "
       "tab after the humidity; every line needs three tabs, and a spreadsheet's export often "
       "leaves off the last one)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case runs twice, once with no result file and once with an earlier one, so a failure
    // must neither create nor rewrite it.
    for (const bool output_exists : {false, true}) {
      // Both files are removed first so that a file left by the previous pass cannot affect this
      // one.
      testing::Shell("rm -f '" + Input() + "' '" + Output() + "'");
      if (c.input != nullptr) WriteFile(Input(), c.input);
      if (output_exists) WriteFile(Output(), "earlier results\r\n");
      ExpectStartupFailure(RunVarno(dir_.path()), c.cause);
      if (output_exists) {
        EXPECT_EQ(ReadFile(Output()), "earlier results\r\n");
      } else {
        EXPECT_FALSE(FileExists(Output()));
      }
    }
  }
}

TEST_F(HeadlessRunTest, InputLockedByAWriterFailsWithSharingViolation) {
  WriteFile(Input(), "a\t1\t0.5\t\n");
  WriteFile(Output(), "earlier");
  // The exclusive flock on the input is held until the close below, and the earlier result file
  // must survive the failure it causes.
  const int holder = ::open(Input().c_str(), O_RDWR);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  ExpectStartupFailure(RunVarno(dir_.path()), "Inputm.txt: I/O error 32");
  EXPECT_EQ(ReadFile(Output()), "earlier");
  ::close(holder);
}

// An empty input is not a failure: exit code 0, nothing on either stream, and the longer earlier
// result file is cut to zero bytes.
TEST_F(HeadlessRunTest, EmptyInputGivesAnEmptyOutputmAndNoMessages) {
  WriteFile(Input(), "");
  WriteFile(Output(), "a much longer earlier file\r\n");
  const auto run = RunVarno(dir_.path());
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(ReadFile(Output()), "");
}

TEST_F(HeadlessRunTest, SuspiciousValuesAreNotedAndChangeNothing) {
  // Humidity in percent is taken as 1: the results are those of 1.
  WriteFile(Input(), "a\t20\t1\t\nb\t20\t1\t\nc\t-120\t0.5\t\n");
  const auto plain = RunVarno(dir_.path());
  ASSERT_EQ(plain.exit_code, 0) << plain.err;
  const std::string expected = ReadFile(Output());
  // Humidity 75 and 80 are taken as 1, so the result file must match the one written from the
  // first input.
  WriteFile(Input(), "a\t20\t75\t\nb\t20\t80\t\nc\t-120\t0.5\t\n");
  const auto noted = RunVarno(dir_.path());
  EXPECT_EQ(noted.exit_code, 0);
  EXPECT_EQ(noted.out, "");
  // Only the first humidity above 1 is reported, with a count of the lines like it, and -120 is
  // clamped to -100.
  EXPECT_EQ(noted.err,
            "Inputm.txt:1: warning: humidity 75 is above 1 and is taken as 1 (1 more line like "
            "it)\n"
            "Inputm.txt:3: warning: temperature -120 is below -100 degrees and is taken as -100\n");
  // The first input already holds -120, so its standard error is exactly the second warning line.
  EXPECT_EQ(plain.err, noted.err.substr(noted.err.find('\n') + 1));
  EXPECT_EQ(ReadFile(Output()), expected);
}

// The same text succeeds under one locale and fails under the other, and the message names the
// separator that locale expects.
TEST_F(HeadlessRunTest, TheUsersDecimalSeparatorDecides) {
  const auto comma = testing::CommaLocaleEnvironment();
  if (!comma) GTEST_SKIP() << "localedef cannot build a comma locale here";
  WriteFile(Input(), "a\t20,5\t0,85\t\r\n");
  EXPECT_EQ(RunVarno(dir_.path(), *comma).exit_code, 0);
  ExpectStartupFailure(RunVarno(dir_.path(), {{"LC_ALL", "C"}}),
                       "Inputm.txt:1: field 2: '20,5' is not a valid floating point value (the "
                       "decimal separator here is '.')");
  WriteFile(Input(), "a\t20.5\t0.85\t\r\n");
  EXPECT_EQ(RunVarno(dir_.path(), {{"LC_ALL", "C"}}).exit_code, 0);
  ExpectStartupFailure(RunVarno(dir_.path(), *comma),
                       "Inputm.txt:1: field 2: '20.5' is not a valid floating point value (the "
                       "decimal separator here is ',')");
}

}  // namespace
}  // namespace varno
