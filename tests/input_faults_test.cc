// Bad and hostile climate files against the real program: it either gives
// results or fails with the right report and exit code 217, and an earlier
// "Outputm.txt" is byte for byte what it was.
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "io/file_format.h"
#include "tests/testing/test_support.h"

namespace varno {
namespace {

using namespace std::string_literals;
using testing::ReadFile;
using testing::RunVarno;
using testing::TempDir;
using testing::WriteFile;

// The content planted as an earlier Outputm.txt, with a CRLF ending; each failure check compares
// the result file byte for byte against it, so a failed run that truncated or rewrote the file is
// caught.
constexpr char kEarlier[] = "earlier results\r\n";

// Each test gets its own temporary folder, dir_, which is the folder RunVarno runs the program in;
// Input and Output are the program's fixed file names inside it.
class InputFaultsTest : public ::testing::Test {
 protected:
  void SetUp() override { WriteFile(Output(), kEarlier); }
  std::string Input() const { return dir_.File(kClimateFileName); }
  std::string Output() const { return dir_.File(kResultFileName); }

  // A start-up failure with the given cause, which leaves Outputm.txt (in
  // `dir`, by default the test's folder) as it was.
  void ExpectStartupFailure(const std::string& cause, const testing::RunResult& run) {
    // Checks the test's own folder; the static form below takes the folder explicitly, because
    // UnreadableFile runs the program in a second folder.
    ExpectStartupFailure(cause, run, dir_);
  }
  static void ExpectStartupFailure(const std::string& cause, const testing::RunResult& run,
                                   const TempDir& dir) {
    // Both checks are EXPECT, so a wrong cause still reports whether the earlier results survived.
    EXPECT_EQ(testing::StartupFailureCause(run), cause);
    EXPECT_EQ(ReadFile(dir.File(kResultFileName)), kEarlier);
  }

  TempDir dir_;
};

TEST_F(InputFaultsTest, UnusableFiles) {
  struct Case {
    const char* name;
    const char* prepare;  // shell command run in the folder
    const char* cause;
  };
  const Case cases[] = {
      {"missing", "true", "Inputm.txt: The specified file was not found"},
      {"a directory", "mkdir Inputm.txt", "Inputm.txt: File access denied"},
      {"a dangling link", "ln -s nowhere Inputm.txt",
       "Inputm.txt: The specified file was not found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The old Inputm.txt is removed first. Otherwise the directory left by the second case would
    // still be there in the third, and ln would put its link inside that directory.
    testing::Shell("cd '" + dir_.path() + "' && rm -rf Inputm.txt && " + c.prepare);
    ExpectStartupFailure(c.cause, RunVarno(dir_.path()));
  }
}

TEST_F(InputFaultsTest, UnreadableFile) {
  const char climate[] = "a\t1\t0.5\t\n";
  // A user other than root is refused by mode 000 on its own file.
  if (::geteuid() != 0) {
    WriteFile(Input(), climate);
    testing::Shell("chmod 000 '" + Input() + "'");
    ExpectStartupFailure("Inputm.txt: File access denied", RunVarno(dir_.path()));
    return;
  }
  // Root reads anything: run as an unprivileged user in a folder it may
  // reach, enter and write.
  const TempDir shared(TempDir::Reach::kEveryUser);
  WriteFile(shared.File(kClimateFileName), climate);
  WriteFile(shared.File(kResultFileName), kEarlier);
  testing::Shell("chmod 000 '" + shared.File(kClimateFileName) + "' && chmod 0777 '" +
                 shared.path() + "' && chmod 0666 '" + shared.File(kResultFileName) + "'");
  ExpectStartupFailure("Inputm.txt: File access denied", RunVarno(shared.path(), {}, 65534),
                       shared);
}

TEST_F(InputFaultsTest, DamagedContents) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string cause;  // empty: the run succeeds
  };
  // A byte-order mark FF FE and a NUL after each character: field 2 reads as the nine bytes NUL 2
  // NUL 0 NUL . NUL 5 NUL, which the report shows with each NUL as '?'.
  std::string utf16 = std::string("\xFF\xFE", 2);
  for (char ch : std::string("t\t20.5\t0.85\t\r\n")) utf16 += std::string{ch, '\0'};
  const Case cases[] = {
      {"truncated inside the humidity", "a\t1\t0.5\t\r\nb\t2\t0.",
       "Inputm.txt:2: field 3: '' is not a valid floating point value (the line ends without a "
       "tab after the humidity; every line needs three tabs, and a spreadsheet's export often "
       "leaves off the last one)"},
      {"truncated inside the temperature", "a\t1\t0.5\t\r\nb\t2",
       "Inputm.txt:2: field 2: '' is not a valid floating point value (the line has 1 tab; "
       "every line needs three)"},
      {"truncated after the last tab", "a\t1\t0.5\t\r\nb\t2\t0.5\t", ""},
      {"UTF-16 text", utf16,
       "Inputm.txt:1: field 2: '?2?0?.?5?' is not a valid floating point value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Rewritten for each case, since a case that succeeds replaces Outputm.txt with real results.
    WriteFile(Output(), kEarlier);
    WriteFile(Input(), c.bytes);
    const auto run = RunVarno(dir_.path());
    if (c.cause.empty()) {
      EXPECT_EQ(run.exit_code, 0) << run.err;
    } else {
      ExpectStartupFailure(c.cause, run);
    }
  }
}

TEST_F(InputFaultsTest, BinaryGarbageNeverCrashes) {
  // A xorshift generator with a fixed seed: the 20 files are the same on every run, so a failure
  // reproduces. Each byte takes the top 8 bits of the state.
  std::uint64_t state = 88172645463325252ULL;
  for (int file = 0; file < 20; ++file) {
    // Sizes run from 4096 bytes up to 4096 + 19 * 997 = 23039.
    std::string bytes(static_cast<std::size_t>(4096 + file * 997), '\0');
    for (char& byte : bytes) {
      state ^= state << 13;
      state ^= state >> 7;
      state ^= state << 17;
      byte = static_cast<char>(state >> 56);
    }
    WriteFile(Output(), kEarlier);
    WriteFile(Input(), bytes);
    const auto run = RunVarno(dir_.path());
    ASSERT_TRUE(run.exit_code == 0 || run.exit_code == 217) << run.exit_code << run.err;
    if (run.exit_code == 217) {
      // The report starts with the runtime error and eight hex digits, and its next line begins
      // with the file name.
      EXPECT_TRUE(std::regex_search(run.err,
                                    std::regex("^Runtime error 217 at [0-9A-F]{8}\nInputm\\.txt")));
      EXPECT_EQ(ReadFile(Output()), kEarlier);
    }
  }
}

TEST_F(InputFaultsTest, ALineOfSeveralHundredMegabytes) {
  {
    std::ofstream out(Input(), std::ios::binary);
    // 1 MiB written 300 times: one first field of 314,572,800 bytes before the line's tabs. The
    // expected empty stderr also means no warning is given, since 0.99 and 1 lie within range.
    const std::string chunk(1 << 20, 'x');
    for (int k = 0; k < 300; ++k)
      out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    out << "\t21.5\t0.99\t\r\nb\t21.5\t1\t\r\n";
  }
  const auto run = RunVarno(dir_.path());
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
}

TEST_F(InputFaultsTest, MoreRecordsThanTheModelHolds) {
  {
    std::ofstream out(Input(), std::ios::binary);
    std::string block;
    // 100 blocks of 100000 lines, then one more: 10,000,001 records, one past the limit in the
    // report.
    for (int k = 0; k < 100000; ++k) block += "\t0\t0\t\n";
    for (int k = 0; k < 100; ++k)
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
    out << "\t0\t0\t\n";
  }
  ExpectStartupFailure("Inputm.txt holds more than 10000000 hourly records", RunVarno(dir_.path()));
}

}  // namespace
}  // namespace varno
