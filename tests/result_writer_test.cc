// "Outputm.txt": the line layout byte for byte, lines across many write
// blocks, the empty file, full stops under a comma locale, the failures of
// creating and writing, and the file the built program writes.
#include "io/result_writer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "io/real_field.h"
#include "model/errors.h"
#include "model/hour_tables.h"
#include "tests/testing/test_support.h"

namespace varno {
namespace {

using testing::ReadFile;
using testing::RunVarno;
using testing::ScopedWorkingDirectory;
using testing::TempDir;
using testing::WriteFile;

constexpr const char* kZeroLineTail =
    " 0.00000000000000E+0000    0.00000000000000E+0000   "
    " 0.00000000000000E+0000    0.00000000000000E+0000   "
    " 0.00000000000000E+0000    0.00000000000000E+0000   \r\n";

// Six real fields, each followed by three blanks, and CR LF.
const std::regex& FieldsPattern() {
  static const std::regex pattern("([ -][0-9]\\.[0-9]{14}E[+-][0-9]{4}   ){6}\r\n");
  return pattern;
}

std::string RightAligned(int hour) {
  std::string text = std::to_string(hour);
  return text.size() < 3 ? std::string(3 - text.size(), ' ') + text : text;
}

// The file split after each CR LF (each element keeps its CR LF).
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    const std::size_t next = end == std::string::npos ? text.size() : end + 2;
    lines.push_back(text.substr(start, next - start));
    start = next;
  }
  return lines;
}

class ResultWriterTest : public ::testing::Test {
 protected:
  static constexpr int kMostRows = 30000;

  void SetUp() override {
    ResetModelStorage(kMostRows);
    cwd_ = std::make_unique<ScopedWorkingDirectory>(dir_.path());
  }
  void TearDown() override {
    cwd_.reset();
    ResetModelStorage(kMostRows);
  }

  std::string Output() const { return ReadFile(dir_.File(kResultFileName)); }

  TempDir dir_;
  std::unique_ptr<ScopedWorkingDirectory> cwd_;
};

TEST_F(ResultWriterTest, WritesTheSampleLinesByteForByte) {
  HourCount = 2;
  const float durations[] = {24.0f, 168.0f, 336.0f, 672.0f, 1344.0f, 2016.0f};
  for (int c = 1; c <= ClassCount; ++c) MouldIndex[2][c] = 1.0f / durations[c - 1];

  WriteResults();

  EXPECT_EQ(Output(), std::string("  1") + kZeroLineTail +
                          "  2"
                          " 4.16666679084301E-0002    5.95238106325269E-0003   "
                          " 2.97619053162634E-0003    1.48809526581317E-0003   "
                          " 7.44047632906586E-0004    4.96031774673611E-0004   \r\n");
}

TEST_F(ResultWriterTest, HourNumbersTakeThreeColumnsOrMoreAndShiftTheFields) {
  HourCount = 10001;
  for (int hour : {9, 999, 1000, 10000}) MouldIndex[hour][1] = 0.5f;
  MouldIndex[1000][6] = -2.0f;

  WriteResults();

  const std::string text = Output();
  const std::vector<std::string> lines = Lines(text);
  ASSERT_EQ(lines.size(), 10001u);
  struct LineCase {
    int hour;
    const char* start;  // the hour and the first field
    std::size_t length;  // before CR LF
  };
  const LineCase cases[] = {
      {1, "  1 0.00000000000000E+0000   ", 159},
      {9, "  9 5.00000000000000E-0001   ", 159},
      {10, " 10 0.00000000000000E+0000   ", 159},
      {99, " 99 0.00000000000000E+0000   ", 159},
      {100, "100 0.00000000000000E+0000   ", 159},
      {999, "999 5.00000000000000E-0001   ", 159},
      {1000, "1000 5.00000000000000E-0001   ", 160},
      {9999, "9999 0.00000000000000E+0000   ", 160},
      {10000, "10000 5.00000000000000E-0001   ", 161},
      {10001, "10001 0.00000000000000E+0000   ", 161},
  };
  for (const LineCase& c : cases) {
    const std::string& line = lines[c.hour - 1];
    EXPECT_EQ(line.size(), c.length + 2) << c.hour;
    EXPECT_EQ(line.substr(0, std::string(c.start).size()), c.start) << c.hour;
  }
  EXPECT_EQ(lines[999].substr(134, 26), "-2.00000000000000E+0000   ");
  for (int hour = 1; hour <= HourCount; ++hour) {
    const std::string& line = lines[hour - 1];
    const std::string prefix = RightAligned(hour);
    ASSERT_EQ(line.substr(0, prefix.size()), prefix) << hour;
    ASSERT_TRUE(std::regex_match(line.substr(prefix.size()), FieldsPattern())) << line;
  }
}

// Lines cross the writer's block boundaries and values repeat, change sign
// and turn non-finite: every line still holds its own row.
TEST_F(ResultWriterTest, EveryLineHoldsItsRowAcrossWriteBlocks) {
  HourCount = kMostRows;  // about 4.8 MB
  for (int hour = 1; hour <= HourCount; ++hour) {
    for (int c = 1; c <= ClassCount; ++c) {
      const int step = hour / (3 * c);  // runs of repeated values
      float value = static_cast<float>(step % 97) / (24.0f * c);
      if (step % 5 == 1) value = -value;
      if (step % 11 == 3) value = -0.0f;
      if (step % 13 == 4) value = 0.0f;
      if (hour % 4999 == c) value = std::numeric_limits<float>::infinity();
      if (hour % 7919 == c) value = std::numeric_limits<float>::quiet_NaN();
      MouldIndex[hour][c] = value;
    }
  }

  WriteResults();

  const std::string text = Output();
  std::size_t at = 0;
  for (int hour = 1; hour <= HourCount; ++hour) {
    std::string line = RightAligned(hour);
    for (int c = 1; c <= ClassCount; ++c) {
      char field[kRealFieldWidth];
      FormatRealField(MouldIndex[hour][c], field);
      line.append(field, kRealFieldWidth).append("   ");
    }
    line += "\r\n";
    ASSERT_EQ(text.compare(at, line.size(), line), 0)
        << "hour " << hour << ": " << text.substr(at, line.size());
    at += line.size();
  }
  EXPECT_EQ(at, text.size());
}

TEST_F(ResultWriterTest, NoHoursGiveAnEmptyFileReplacingAnEarlierOne) {
  WriteFile(dir_.File(kResultFileName), std::string(100000, 'x'));
  HourCount = 0;

  WriteResults();

  EXPECT_EQ(Output(), "");
}

TEST_F(ResultWriterTest, WritesFullStopsUnderACommaLocale) {
  const auto comma = testing::CommaLocaleEnvironment();
  if (!comma) GTEST_SKIP() << "localedef cannot build a comma locale here";
  HourCount = 1;
  MouldIndex[1][1] = 0.5f;
  MouldIndex[1][2] = -1234.5f;

  ::setenv("LOCPATH", comma->at("LOCPATH").c_str(), 1);
  const bool switched = std::setlocale(LC_ALL, comma->at("LC_ALL").c_str()) != nullptr;
  const std::string separator = switched ? std::localeconv()->decimal_point : "";
  if (switched) WriteResults();
  std::setlocale(LC_ALL, "C");
  ::unsetenv("LOCPATH");

  ASSERT_TRUE(switched);
  ASSERT_EQ(separator, ",");
  EXPECT_EQ(Output(), "  1 5.00000000000000E-0001   -1.23450000000000E+0003   "
                      " 0.00000000000000E+0000    0.00000000000000E+0000   "
                      " 0.00000000000000E+0000    0.00000000000000E+0000   \r\n");
}

// A file that cannot be created or written: the failure carries the code and
// message, and a file that was refused keeps its contents.
TEST(ResultWriterFailureTest, RaisesTheMappedCodeAndLeavesARefusedFileAlone) {
  struct FailureCase {
    const char* name;
    // Prepares the folder; returns a descriptor to close afterwards or -1.
    std::function<int(const std::string& output)> prepare;
    int code;
    const char* message;
    bool keeps_contents;
  };
  const std::string earlier = "earlier results\r\n";
  const FailureCase cases[] = {
      {"read-only file",
       [&](const std::string& output) {
         WriteFile(output, earlier);
         return ::chmod(output.c_str(), 0444) == 0 ? -1 : -2;
       },
       5, "File access denied", true},
      {"file locked by another writer",
       [&](const std::string& output) {
         WriteFile(output, earlier);
         const int fd = ::open(output.c_str(), O_RDWR);
         return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? fd : -2;
       },
       32, "I/O error 32", true},
      {"full disk",
       [](const std::string& output) {
         return ::symlink("/dev/full", output.c_str()) == 0 ? -1 : -2;
       },
       112, "I/O error 112", false},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const ScopedWorkingDirectory cwd(dir.path());
    ResetModelStorage(3);
    HourCount = 3;
    MouldIndex[2][1] = 0.25f;
    const std::string output = dir.File(kResultFileName);
    const int holder = c.prepare(output);
    ASSERT_NE(holder, -2) << std::strerror(errno);

    int code = 0;
    std::string message;
    try {
      WriteResults();
    } catch (const EInOutError& e) {
      code = e.ErrorCode();
      message = e.what();
    }
    if (holder >= 0) ::close(holder);
    ResetModelStorage(3);

    EXPECT_EQ(code, c.code);
    EXPECT_EQ(message, c.message);
    if (c.keeps_contents) {
      EXPECT_EQ(ReadFile(output), earlier);
    }
  }
}

// Keeps the size limit on written files lowered, and SIGXFSZ ignored, while
// it lives.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    saved_handler_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = saved_;
    lowered.rlim_cur = bytes;
    ok_ = ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, saved_handler_);
  }
  bool ok() const { return ok_; }

 private:
  rlimit saved_{};
  sighandler_t saved_handler_;
  bool ok_ = false;
};

TEST_F(ResultWriterTest, AFailedWriteKeepsWhatWasWrittenAndTheFileBarred) {
  HourCount = 20000;  // about 3.2 MB, several write blocks
  for (int hour = 1; hour <= HourCount; ++hour) {
    for (int c = 1; c <= ClassCount; ++c) MouldIndex[hour][c] = hour / (24.0f * c);
  }
  constexpr rlim_t kLimit = 1536 * 1024;
  int code = 0;
  {
    const FileSizeLimit limit(kLimit);
    ASSERT_TRUE(limit.ok());
    try {
      WriteResults();
    } catch (const EInOutError& e) {
      code = e.ErrorCode();
    }
  }
  EXPECT_EQ(code, EFBIG);
  const std::string kept = Output();
  EXPECT_EQ(kept.size(), kLimit);

  // The file is still ours: another writer is refused with a sharing
  // violation, and the contents are the start of the complete file.
  code = 0;
  try {
    WriteResults();
  } catch (const EInOutError& e) {
    code = e.ErrorCode();
  }
  EXPECT_EQ(code, 32);
  EXPECT_TRUE(Output() == kept) << "the barred file changed";

  TempDir other;
  const ScopedWorkingDirectory cwd(other.path());
  WriteResults();
  const std::string complete = ReadFile(other.File(kResultFileName));
  EXPECT_TRUE(complete.compare(0, kept.size(), kept) == 0)
      << "what was kept is not the start of the complete file";
}

// The built program, headless, on the bundled example climate.
class ResultFileRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    input_ = ReadFile(std::string(VARNO_SOURCE_DIR) + "/examples/Inputm.txt");
    WriteFile(dir_.File("Inputm.txt"), input_);
  }
  std::string Output() const { return dir_.File(kResultFileName); }

  TempDir dir_;
  std::string input_;
};

TEST_F(ResultFileRunTest, WritesOneWellFormedLinePerInputLine) {
  const testing::RunResult run = RunVarno(dir_.path());
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");

  const std::vector<std::string> lines = Lines(ReadFile(Output()));
  const auto input_lines = static_cast<std::size_t>(std::count(input_.begin(), input_.end(), '\n'));
  ASSERT_GT(input_lines, 1000u);
  ASSERT_EQ(lines.size(), input_lines);
  EXPECT_EQ(lines[0], std::string("  1") + kZeroLineTail);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string prefix = RightAligned(static_cast<int>(k + 1));
    ASSERT_EQ(lines[k].size(), prefix.size() + 156 + 2) << k + 1;
    ASSERT_EQ(lines[k].substr(0, prefix.size()), prefix) << k + 1;
    ASSERT_TRUE(std::regex_match(lines[k].substr(prefix.size()), FieldsPattern()))
        << lines[k];
  }
}

TEST_F(ResultFileRunTest, AReadOnlyOutputmFailsWithAccessDenied) {
  WriteFile(Output(), "earlier");
  ASSERT_EQ(::chmod(Output().c_str(), 0444), 0);

  const testing::RunResult run = RunVarno(dir_.path());

  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, "Outputm.txt: File access denied.\n");
  EXPECT_EQ(ReadFile(Output()), "earlier");
}

}  // namespace
}  // namespace varno
