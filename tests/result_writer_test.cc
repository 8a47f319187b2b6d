// "Outputm.txt": the line layout byte for byte, the same bytes however the
// lines are divided into blocks and threads (up to files of millions of
// lines), the empty file, full stops under a comma locale, the failures of
// creating, writing and formatting, and the file the built program writes.
#include "io/result_writer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <signal.h>

#include "io/file_errors.h"
#include "io/file_format.h"
#include "io/real_field.h"
#include "io/result_writer_internal.h"
#include "model/hour_tables.h"
#include "model/iso_tables.h"
#include "model/model_state.h"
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

// The line of one hour with each field formatted on its own.
std::string ExpectedLine(const HourTable& MouldIndex, int hour) {
  std::string line = RightAligned(hour);
  for (int c = 1; c <= ClassCount; ++c) {
    char field[kRealFieldWidth];
    FormatRealField(MouldIndex[hour][c], field);
    line.append(field, kRealFieldWidth).append("   ");
  }
  return line + "\r\n";
}

// Where `text` first departs from the expected lines of hours 1..lines, or
// "" when it holds exactly those lines. With `may_stop_early`, text that
// ends anywhere before the last of them, even within a line, is no
// departure.
std::string FirstDifference(const HourTable& MouldIndex, const std::string& text, int lines,
                            bool may_stop_early = false) {
  std::size_t at = 0;
  for (int hour = 1; hour <= lines; ++hour) {
    if (may_stop_early && at == text.size()) return "";
    std::string line = ExpectedLine(MouldIndex, hour);
    if (may_stop_early && text.size() - at < line.size()) line.resize(text.size() - at);
    if (text.compare(at, line.size(), line) != 0) {
      return "hour " + std::to_string(hour) + " at byte " + std::to_string(at) + ": \"" +
             text.substr(at, line.size()) + "\" instead of \"" + line + "\"";
    }
    at += line.size();
  }
  if (at != text.size()) return std::to_string(text.size() - at) + " bytes after the last line";
  return "";
}

// Runs of repeated values, sign changes, zeros of both signs, infinities
// and NaNs.
void FillMixed(HourTable& MouldIndex, int hours) {
  for (int hour = 1; hour <= hours; ++hour) {
    for (int c = 1; c <= ClassCount; ++c) {
      const int step = hour / (3 * c);  // runs of repeated values
      float value = static_cast<float>(step % 97) / (24.0f * static_cast<float>(c));
      if (step % 5 == 1) value = -value;
      if (step % 11 == 3) value = -0.0f;
      if (step % 13 == 4) value = 0.0f;
      if (hour % 4999 == c) value = std::numeric_limits<float>::infinity();
      if (hour % 7919 == c) value = std::numeric_limits<float>::quiet_NaN();
      MouldIndex[hour][c] = value;
    }
  }
}

// Mould indices as the model makes them: wet-hour counts that grow in wet
// weather, decline after a week dry and are reset after three, divided by
// each class's duration.
void FillMould(HourTable& MouldIndex, int hours) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> uniform(0.0f, 1.0f);
  float wet[ClassCount] = {};
  int dry = 0;
  bool wet_weather = false;
  for (int hour = 1; hour <= hours; ++hour) {
    if (uniform(random) < 0.02f) wet_weather = !wet_weather;
    dry = wet_weather ? 0 : dry + 1;
    for (int c = 0; c < ClassCount; ++c) {
      if (wet_weather && uniform(random) < 0.9f - 0.1f * static_cast<float>(c)) wet[c] += 1.0f;
      if (dry > 168) wet[c] *= 0.995f;
      if (dry > 504) wet[c] = 0.0f;
      MouldIndex[hour][c + 1] = wet[c] / static_cast<float>(kClassHours[c]);
    }
  }
}

// Any bits at all: subnormals, infinities and NaNs of every payload too.
void FillRandomBits(HourTable& MouldIndex, int hours) {
  std::mt19937 random(11);
  for (int hour = 1; hour <= hours; ++hour) {
    for (int c = 1; c <= ClassCount; ++c) {
      MouldIndex[hour][c] = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    }
  }
}

// The threads of this process.
int ThreadCount() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry :
       std::filesystem::directory_iterator("/proc/self/task")) {
    ++count;
  }
  return count;
}

// The thread count once it is back to `count`; a thread that was joined
// can linger in /proc for a moment, so it is given up to five seconds.
int ThreadCountReturningTo(int count) {
  int now = ThreadCount();
  for (int k = 0; k < 5000 && now != count; ++k) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    now = ThreadCount();
  }
  return now;
}

class ResultWriterTest : public ::testing::Test {
 protected:
  static constexpr int kMostRows = 30000;

  void SetUp() override {
    state_.ReserveHourTables();
    cwd_ = std::make_unique<ScopedWorkingDirectory>(dir_.path());
  }
  void TearDown() override { cwd_.reset(); }

  std::string Output() const { return ReadFile(dir_.File(kResultFileName)); }

  TempDir dir_;
  std::unique_ptr<ScopedWorkingDirectory> cwd_;
  // A new state for each test; what the writer reads under its own names.
  ModelState state_;
  std::int32_t& HourCount = state_.HourCount;
  HourTable& MouldIndex = state_.MouldIndex;
};

TEST_F(ResultWriterTest, WritesTheSampleLinesByteForByte) {
  HourCount = 2;
  for (int c = 1; c <= ClassCount; ++c) {
    MouldIndex[2][c] = 1.0f / static_cast<float>(kClassHours[c - 1]);
  }

  WriteResults(MouldIndex, HourCount);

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

  WriteResults(MouldIndex, HourCount);

  const std::string text = Output();
  const std::vector<std::string> lines = Lines(text);
  ASSERT_EQ(lines.size(), 10001u);
  struct LineCase {
    int hour;
    const char* start;   // the hour and the first field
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
    const std::string& line = lines[static_cast<std::size_t>(c.hour - 1)];
    EXPECT_EQ(line.size(), c.length + 2) << c.hour;
    EXPECT_EQ(line.substr(0, std::string(c.start).size()), c.start) << c.hour;
  }
  EXPECT_EQ(lines[999].substr(134, 26), "-2.00000000000000E+0000   ");
  for (int hour = 1; hour <= HourCount; ++hour) {
    const std::string& line = lines[static_cast<std::size_t>(hour - 1)];
    const std::string prefix = RightAligned(hour);
    ASSERT_EQ(line.substr(0, prefix.size()), prefix) << hour;
    ASSERT_TRUE(std::regex_match(line.substr(prefix.size()), FieldsPattern())) << line;
  }
}

// However the lines are divided into blocks, and whether one thread or two
// format them, every line holds its own row: lines cross block boundaries,
// values repeat, change sign and turn non-finite. The progress hears of
// every block in order, each once it is in the file.
TEST_F(ResultWriterTest, EveryDivisionOfTheWorkWritesTheSameBytes) {
  HourCount = kMostRows;  // about 4.8 MB
  FillMixed(MouldIndex, HourCount);
  struct PlanCase {
    const char* name;
    int rows_per_block;
    bool second_thread;
  };
  const PlanCase cases[] = {
      {"as the program writes", 0, true},
      {"the program's blocks on one thread", 0, false},
      {"a line per block", 1, true},
      {"seven lines per block", 7, true},
      {"seven lines per block on one thread", 7, false},
      {"two blocks, the second of one line", kMostRows - 1, true},
      {"the whole file in one block", kMostRows, true},
      {"blocks longer than the file", 2 * kMostRows, true},
  };
  for (const PlanCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResultWriterPlan plan;
    plan.rows_per_block = c.rows_per_block;
    plan.second_thread = c.second_thread;
    const int rows = c.rows_per_block > 0 ? std::min(c.rows_per_block, HourCount) : HourCount;
    const int blocks = c.rows_per_block > 0 ? (HourCount + rows - 1) / rows : -1;
    std::vector<int> heard;
    std::vector<std::uintmax_t> sizes;
    int counts_seen = 0;
    const std::string path = dir_.File(kResultFileName);

    WriteResults(MouldIndex, HourCount, plan, [&](int written, int count) {
      heard.push_back(written);
      sizes.push_back(std::filesystem::file_size(path));
      if (counts_seen == 0) counts_seen = count;
      EXPECT_EQ(count, counts_seen);
    });

    const std::string output = Output();
    EXPECT_EQ(FirstDifference(MouldIndex, output, HourCount), "");
    if (blocks > 0) {
      EXPECT_EQ(counts_seen, blocks);
    }
    ASSERT_EQ(static_cast<int>(heard.size()), counts_seen);
    ASSERT_FALSE(heard.empty());
    std::vector<std::uintmax_t> line_ends;  // the file's size after each line
    for (std::size_t at = output.find('\n'); at != std::string::npos;
         at = output.find('\n', at + 1)) {
      line_ends.push_back(at + 1);
    }
    for (std::size_t k = 0; k < heard.size(); ++k) {
      ASSERT_EQ(heard[k], static_cast<int>(k) + 1);
      // Whole blocks of whole lines reach the file before they are told.
      if (c.rows_per_block > 0) {
        const std::size_t lines =
            std::min((k + 1) * static_cast<std::size_t>(rows), static_cast<std::size_t>(HourCount));
        ASSERT_EQ(sizes[k], line_ends[lines - 1]) << k;
      } else if (k > 0) {
        ASSERT_GT(sizes[k], sizes[k - 1]) << k;
      }
    }
    EXPECT_EQ(sizes.back(), output.size());
  }
}

// Files of more than a million lines, far beyond one block, hold the same
// bytes as formatting each line on its own gives.
TEST(LargeResultFileTest, AMillionLinesAndMoreAreTheLinesFormattedOneByOne) {
  constexpr int kHours = 1234567;  // about 200 MB
  struct FillCase {
    const char* name;
    void (*fill)(HourTable& MouldIndex, int hours);
  };
  const FillCase cases[] = {
      {"mould indices as the model makes them", FillMould},
      {"random bits", FillRandomBits},
  };
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const ScopedWorkingDirectory cwd(dir.path());
    ModelState state;
    state.ReserveHourTables();
    state.HourCount = kHours;
    c.fill(state.MouldIndex, kHours);

    WriteResults(state.MouldIndex, state.HourCount);

    EXPECT_EQ(FirstDifference(state.MouldIndex, ReadFile(dir.File(kResultFileName)), kHours), "");
  }
}

TEST_F(ResultWriterTest, NoHoursGiveAnEmptyFileReplacingAnEarlierOne) {
  WriteFile(dir_.File(kResultFileName), std::string(100000, 'x'));
  HourCount = 0;

  WriteResults(MouldIndex, HourCount);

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
  if (switched) WriteResults(MouldIndex, HourCount);
  std::setlocale(LC_ALL, "C");
  ::unsetenv("LOCPATH");

  ASSERT_TRUE(switched);
  ASSERT_EQ(separator, ",");
  EXPECT_EQ(Output(),
            "  1 5.00000000000000E-0001   -1.23450000000000E+0003   "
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
    ModelState state;
    state.ReserveHourTables();
    state.HourCount = 3;
    state.MouldIndex[2][1] = 0.25f;
    const std::string output = dir.File(kResultFileName);
    const int holder = c.prepare(output);
    ASSERT_NE(holder, -2) << std::strerror(errno);

    int code = 0;
    std::string message;
    try {
      WriteResults(state.MouldIndex, state.HourCount);
    } catch (const EInOutError& e) {
      code = e.ErrorCode();
      message = e.what();
    }
    if (holder >= 0) ::close(holder);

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

// A write that fails, whichever block it falls in and however the work is
// divided: the size-limit failure is raised, the file holds the start of
// the complete file up to the limit, no thread is left behind, and the file
// is still ours: another writer is refused with a sharing violation.
// After a failed write the file stays open and locked: a second writer is
// refused with the sharing violation and the file keeps `kept`.
void ExpectStillBarred(const ModelState& state, const TempDir& dir, const std::string& kept) {
  int code = 0;
  try {
    WriteResults(state.MouldIndex, state.HourCount);
  } catch (const EInOutError& e) {
    code = e.ErrorCode();
  }
  EXPECT_EQ(code, 32);
  EXPECT_TRUE(ReadFile(dir.File(kResultFileName)) == kept) << "the barred file changed";
}

TEST_F(ResultWriterTest, AFailedWriteKeepsWhatWasWrittenAndTheFileBarred) {
  HourCount = 20000;  // about 3.2 MB, several of the program's blocks
  for (int hour = 1; hour <= HourCount; ++hour) {
    for (int c = 1; c <= ClassCount; ++c) {
      MouldIndex[hour][c] = static_cast<float>(hour) / (24.0f * static_cast<float>(c));
    }
  }
  std::size_t complete_size = 0;
  for (int hour = 1; hour <= HourCount; ++hour)
    complete_size += RightAligned(hour).size() + kLineTailSize;
  struct LimitCase {
    const char* name;
    int rows_per_block;
    bool second_thread;
    rlim_t limit;
  };
  const LimitCase cases[] = {
      {"in the second block", 0, true, 1536 * 1024},
      {"in the second block, one thread", 0, false, 1536 * 1024},
      {"in the first block", 0, true, 4096},
      {"at once", 0, true, 0},
      {"within a line of seven-line blocks", 7, true, 100003},
      {"between blocks of one line", 1, true, 5 * 161},
      {"one byte short of the end", 0, true, complete_size - 1},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const ScopedWorkingDirectory cwd(dir.path());
    ResultWriterPlan plan;
    plan.rows_per_block = c.rows_per_block;
    plan.second_thread = c.second_thread;
    const int threads = ThreadCount();

    int code = 0;
    {
      const FileSizeLimit limit(c.limit);
      ASSERT_TRUE(limit.ok());
      try {
        WriteResults(MouldIndex, HourCount, plan);
      } catch (const EInOutError& e) {
        code = e.ErrorCode();
      }
    }
    EXPECT_EQ(code, EFBIG);
    EXPECT_EQ(ThreadCountReturningTo(threads), threads);
    const std::string kept = ReadFile(dir.File(kResultFileName));
    EXPECT_EQ(kept.size(), c.limit);
    EXPECT_EQ(FirstDifference(MouldIndex, kept, HourCount, /*may_stop_early=*/true), "");

    ExpectStillBarred(state_, dir, kept);
  }
}

// The formatting fault the cases below inject, and the thread that calls
// WriteResults.
struct FormatFault {
  std::thread::id caller;
  int fail_on_caller_at = -1;   // the block whose formatting fails on the caller
  bool fail_on_worker = false;  // every block fails on the worker
  std::atomic<bool> worker_began{false};
};
FormatFault format_fault;

void InjectFormatFault(int block) {
  if (std::this_thread::get_id() != format_fault.caller) {
    format_fault.worker_began = true;
    if (format_fault.fail_on_worker) throw std::bad_alloc();
    return;
  }
  if (format_fault.fail_on_worker && block == 0) {
    // The caller formats the first block; holding it back until the worker
    // has begun one of its own makes sure the worker's failure comes first.
    for (int k = 0; k < 30000 && !format_fault.worker_began; ++k) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  if (block == format_fault.fail_on_caller_at) throw std::bad_alloc();
}

// Formatting that fails, on the worker or on the calling thread: the
// failure itself is raised by WriteResults, the blocks before the failed one
// are in the file and nothing after them, no thread is left behind, and the
// file is barred to other writers as after a failed write.
TEST_F(ResultWriterTest, AFailureToFormatIsRaisedWithTheBlocksBeforeItWritten) {
  HourCount = 20000;
  FillMixed(MouldIndex, HourCount);
  constexpr int kRowsPerBlock = 1000;
  struct FaultCase {
    const char* name;
    bool second_thread;
    int fail_on_caller_at;
    bool fail_on_worker;
    int lines_kept;
  };
  const FaultCase cases[] = {
      {"the worker's first block", true, -1, true, kRowsPerBlock},
      {"the caller's first block", true, 0, false, 0},
      {"the fourth block, one thread", false, 3, false, 3 * kRowsPerBlock},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const ScopedWorkingDirectory cwd(dir.path());
    WriteFile(dir.File(kResultFileName), "earlier results\r\n");
    format_fault.caller = std::this_thread::get_id();
    format_fault.fail_on_caller_at = c.fail_on_caller_at;
    format_fault.fail_on_worker = c.fail_on_worker;
    format_fault.worker_began = false;
    ResultWriterPlan plan;
    plan.rows_per_block = kRowsPerBlock;
    plan.second_thread = c.second_thread;
    plan.before_block = InjectFormatFault;
    const int threads = ThreadCount();

    bool raised = false;
    try {
      WriteResults(MouldIndex, HourCount, plan);
    } catch (const std::bad_alloc&) {
      raised = true;
    }

    EXPECT_TRUE(raised);
    EXPECT_EQ(ThreadCountReturningTo(threads), threads);
    const std::string kept = ReadFile(dir.File(kResultFileName));
    EXPECT_EQ(FirstDifference(MouldIndex, kept, c.lines_kept), "");
    ExpectStillBarred(state_, dir, kept);
  }
}

// The built program, headless, on the bundled example climate.
class ResultFileRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    input_ = ReadFile(std::string(VARNO_SOURCE_DIR) + "/examples/Inputm.txt");
    WriteFile(dir_.File(kClimateFileName), input_);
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
    ASSERT_EQ(lines[k].size(), prefix.size() + kFieldsSize + kLineEndSize) << k + 1;
    ASSERT_EQ(lines[k].substr(0, prefix.size()), prefix) << k + 1;
    ASSERT_TRUE(std::regex_match(lines[k].substr(prefix.size()), FieldsPattern())) << lines[k];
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

namespace varno {
namespace {

// The page's result: the file's bytes, handed over in blocks of whole lines
// as they are formatted, however the lines are divided.
TEST_F(ResultWriterTest, BlocksHandedToTheCallerAreTheFilesBytes) {
  HourCount = 10007;
  FillMixed(MouldIndex, HourCount);
  WriteResults(MouldIndex, HourCount);
  const std::string file = Output();
  for (const int rows : {0, 1, 7, HourCount}) {
    SCOPED_TRACE(rows);
    ResultWriterPlan plan;
    plan.rows_per_block = rows;
    std::vector<std::string> blocks;
    int told = 0;
    WriteResultBlocks(
        MouldIndex, HourCount, plan,
        [&blocks](const char* data, std::size_t size) { blocks.emplace_back(data, size); },
        [&](int written, int count) {
          EXPECT_EQ(written, static_cast<int>(blocks.size()));
          told = count;
        });
    EXPECT_EQ(told, static_cast<int>(blocks.size()));
    std::string joined;
    for (const std::string& block : blocks) {
      ASSERT_TRUE(block.ends_with("\r\n"));
      joined += block;
    }
    EXPECT_TRUE(joined == file);
    if (rows > 0) {
      EXPECT_EQ(blocks.size(), static_cast<std::size_t>((HourCount + rows - 1) / rows));
    }
  }
}

TEST_F(ResultWriterTest, AFailureOfTheReceiverEndsTheBlocks) {
  HourCount = 100;
  FillMixed(MouldIndex, HourCount);
  ResultWriterPlan plan;
  plan.rows_per_block = 10;
  int received = 0;
  EXPECT_THROW(WriteResultBlocks(MouldIndex, HourCount, plan,
                                 [&received](const char*, std::size_t) {
                                   if (++received == 3) throw std::bad_alloc();
                                 }),
               std::bad_alloc);
  EXPECT_EQ(received, 3);
}

}  // namespace
}  // namespace varno
