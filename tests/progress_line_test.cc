// The progress line: its text, its timing (nothing in the first second, a
// redraw only when the text changes), that erasing leaves the terminal's
// line blank with the cursor at column 0, that a report is printed on a
// blank line, and the built program on a pseudo-terminal and off one.
#include "shell/progress_line.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <pty.h>

#include "io/file_format.h"
#include "shell/startup.h"
#include "tests/testing/test_support.h"

namespace varno {
namespace {

using namespace std::chrono_literals;
using testing::TempDir;

// What a terminal shows after the bytes: its lines, blanks at their ends
// left out, and the column of the cursor. "\r" goes to column 0, "\n" to a
// new line (a pseudo-terminal sends "\r\n"), other bytes overwrite.
struct Screen {
  std::vector<std::string> lines{""};
  std::size_t column = 0;
};

Screen Show(const std::string& bytes) {
  Screen screen;
  for (const char c : bytes) {
    std::string& line = screen.lines.back();
    if (c == '\r') {
      screen.column = 0;
    } else if (c == '\n') {
      screen.lines.emplace_back();
      screen.column = 0;
    } else {
      if (line.size() <= screen.column) line.resize(screen.column + 1, ' ');
      line[screen.column++] = c;
    }
  }
  for (std::string& line : screen.lines) line.erase(line.find_last_not_of(' ') + 1);
  return screen;
}

TEST(ProgressTextTest, PhasesPercentagesAndCounts) {
  struct Case {
    ProgressPhase phase;
    std::int64_t done;
    std::int64_t total;
    const char* text;
  };
  const Case cases[] = {
      {ProgressPhase::kReading, 42, 100, "varno: reading 42%"},
      {ProgressPhase::kReading, 0, 88784825, "varno: reading 0%"},
      {ProgressPhase::kReading, 88784824, 88784825, "varno: reading 99%"},  // rounded down
      {ProgressPhase::kReading, 88784825, 88784825, "varno: reading 100%"},
      {ProgressPhase::kReading, 90000000, 88784825, "varno: reading 100%"},  // a file that grew
      {ProgressPhase::kReading, 65536, 0, "varno: reading 65536 hours"},     // size not known
      {ProgressPhase::kComputing, 2, 5, "varno: computing 40%"},
      {ProgressPhase::kFillingChart, 1, 6, "varno: filling chart 16%"},
      {ProgressPhase::kWriting, 35, 35, "varno: writing 100%"},
      {ProgressPhase::kWriting, -1, 35, "varno: writing 0%"},
      {ProgressPhase::kWriting, 9'000'000'000'000'000'000, 9'100'000'000'000'000'000,
       "varno: writing 98%"},  // no overflow in the multiplication
      {ProgressPhase::kNone, 1, 2, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProgressText(c.phase, c.done, c.total), c.text) << c.text;
  }
}

// What the program can draw fits the width that decides whether a terminal
// gets a line: every phase at 100%, and the reading of the most records the
// tables hold from a file of unknown size, which is the widest.
TEST(ProgressTextTest, TheProgramsTextsFitTheWidestText) {
  for (const ProgressPhase phase : {ProgressPhase::kReading, ProgressPhase::kComputing,
                                    ProgressPhase::kFillingChart, ProgressPhase::kWriting}) {
    EXPECT_LE(ProgressText(phase, 100, 100).size(), kWidestProgressText);
  }
  EXPECT_EQ(ProgressText(ProgressPhase::kReading, MaxHours, 0).size(), kWidestProgressText);
}

// A line driven by hand: a clock the test sets, the bytes kept.
class DrivenLine {
 public:
  explicit DrivenLine(bool start = true) {
    if (!start) return;
    ProgressTerminal terminal;
    terminal.clock = [this] { return now; };
    terminal.write = [this](std::string_view bytes) { written.append(bytes); };
    terminal.may_draw = [this] { return may_draw; };
    line.Start(std::move(terminal), false);
  }
  // What one Tick at `at` writes.
  std::string TickAt(std::chrono::nanoseconds at) {
    now = at;
    const std::size_t before = written.size();
    line.Tick();
    return written.substr(before);
  }
  std::string Finish() {
    const std::size_t before = written.size();
    line.Finish();
    return written.substr(before);
  }

  std::chrono::nanoseconds now{0};
  bool may_draw = true;
  std::string written;
  ProgressLine line;  // last: finished before the rest goes
};

TEST(ProgressLineTest, DrawsAfterTheFirstSecondOnlyWhatChanged) {
  struct Step {
    std::chrono::nanoseconds at;
    ProgressPhase phase;
    std::int64_t done;
    std::int64_t total;
    const char* drawn;
  };
  const Step steps[] = {
      {0ms, ProgressPhase::kReading, 0, 0, ""},
      {250ms, ProgressPhase::kReading, 40, 100, ""},
      {999ms, ProgressPhase::kReading, 42, 100, ""},  // the first second shows nothing
      {1000ms, ProgressPhase::kReading, 42, 100, "\rvarno: reading 42%"},
      {1250ms, ProgressPhase::kReading, 42, 100, ""},  // the same text is not drawn again
      {1500ms, ProgressPhase::kComputing, 1, 5, "\rvarno: computing 20%"},
      {1750ms, ProgressPhase::kFillingChart, 3, 6, "\rvarno: filling chart 50%"},
      // Blanks over what is left of the longer text.
      {2000ms, ProgressPhase::kWriting, 7, 10, "\rvarno: writing 70%      "},
      {2250ms, ProgressPhase::kWriting, 10, 10, "\rvarno: writing 100%"},
  };
  DrivenLine driven;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.drawn);
    driven.line.Report(step.phase, step.done, step.total);
    EXPECT_EQ(driven.TickAt(step.at), step.drawn);
    EXPECT_EQ(Show(driven.written).lines.size(), 1u);  // never a new line
  }
  // Blanks over the longest text drawn, the cursor back at column 0.
  EXPECT_EQ(driven.Finish(), "\r" + std::string(24, ' ') + "\r");
  const Screen screen = Show(driven.written);
  EXPECT_EQ(screen.lines, std::vector<std::string>{""});
  EXPECT_EQ(screen.column, 0u);
  // Finished for good.
  driven.line.Report(ProgressPhase::kWriting, 1, 2);
  EXPECT_EQ(driven.TickAt(5s), "");
  EXPECT_EQ(driven.Finish(), "");
}

TEST(ProgressLineTest, ShortRunsAndLinesNeverStartedWriteNothing) {
  DrivenLine short_run;
  short_run.line.Report(ProgressPhase::kWriting, 1, 2);
  EXPECT_EQ(short_run.TickAt(900ms), "");
  EXPECT_EQ(short_run.Finish(), "");

  DrivenLine inert(false);
  inert.line.Report(ProgressPhase::kReading, 1, 2);
  EXPECT_EQ(inert.TickAt(5s), "");
  EXPECT_EQ(inert.Finish(), "");
  EXPECT_EQ(inert.written, "");
}

TEST(ProgressLineTest, DrawsOnlyWhileWelcome) {
  DrivenLine driven;
  driven.line.Report(ProgressPhase::kReading, 5, 10);
  driven.may_draw = false;  // sent to the background
  EXPECT_EQ(driven.TickAt(2s), "");
  driven.may_draw = true;
  EXPECT_EQ(driven.TickAt(2250ms), "\rvarno: reading 50%");
  driven.may_draw = false;  // a line once drawn is still erased
  EXPECT_EQ(driven.Finish(), "\r" + std::string(18, ' ') + "\r");
}

TEST(ProgressLineTest, TextPrintedAboveStartsOnABlankLineAndTheLineComesBack) {
  DrivenLine driven;
  driven.line.Report(ProgressPhase::kFillingChart, 1, 2);
  driven.TickAt(1500ms);
  driven.line.PrintAbove([&driven] { driven.written += "a warning\n"; });
  EXPECT_EQ(Show(driven.written).lines, (std::vector<std::string>{"a warning", ""}));
  EXPECT_EQ(driven.TickAt(1750ms), "\rvarno: filling chart 50%");
  driven.Finish();
  EXPECT_EQ(Show(driven.written).lines, (std::vector<std::string>{"a warning", ""}));
}

// The line's own thread draws and stops, with nothing written after Finish.
TEST(ProgressLineTest, ItsThreadDrawsUntilFinished) {
  std::mutex mutex;
  std::string written;
  std::atomic<std::int64_t> now_ms{0};
  ProgressTerminal terminal;
  terminal.clock = [&now_ms] { return std::chrono::milliseconds(now_ms.load()); };
  terminal.write = [&](std::string_view bytes) {
    const std::lock_guard<std::mutex> lock(mutex);
    written.append(bytes);
  };
  const auto seen = [&] {
    const std::lock_guard<std::mutex> lock(mutex);
    return written;
  };
  ProgressLine line;
  line.Start(std::move(terminal), true);
  line.Report(ProgressPhase::kComputing, 3, 5);
  now_ms = 1500;
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (seen().empty() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(10ms);
  }
  EXPECT_EQ(seen(), "\rvarno: computing 60%");

  line.Finish();
  line.Report(ProgressPhase::kWriting, 1, 2);
  std::this_thread::sleep_for(2 * ProgressLine::kRedrawEvery);
  EXPECT_EQ(seen(), "\rvarno: computing 60%\r" + std::string(20, ' ') + "\r");
}

// A report of the program goes to standard error on a blank line: the
// program's line is finished first.
TEST(ProgramProgressLineTest, AReportFinishesTheLineFirst) {
  const TempDir dir;
  const std::string path = dir.File("stderr");
  const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(file, 0);
  std::fflush(stderr);
  const int saved = ::dup(2);
  ::dup2(file, 2);
  std::int64_t now_ms = 0;
  ProgressTerminal terminal;
  terminal.clock = [&now_ms] { return std::chrono::milliseconds(now_ms); };
  terminal.write = [](std::string_view bytes) {
    [[maybe_unused]] const ssize_t n = ::write(2, bytes.data(), bytes.size());
  };
  ProgressLine& line = ProgramProgressLine();
  line.Start(std::move(terminal), false);
  line.Report(ProgressPhase::kWriting, 1, 4);
  now_ms = 2000;
  line.Tick();

  PrintToStandardError("Outputm.txt: Disk full.");
  line.Tick();  // nothing more

  std::fflush(stderr);
  ::dup2(saved, 2);
  ::close(saved);
  ::close(file);
  const std::string bytes = testing::ReadFile(path);
  EXPECT_EQ(bytes, "\rvarno: writing 25%\r" + std::string(18, ' ') + "\rOutputm.txt: Disk full.\n");
  EXPECT_EQ(Show(bytes).lines, (std::vector<std::string>{"Outputm.txt: Disk full.", ""}));
}

// The built program reading a climate that comes through a pipe: a first
// part, then, once `release` says so, the rest. Every record holds its hour
// as the temperature.
class SlowClimate {
 public:
  static constexpr int kFirstRecords = 70000;  // past the first report, at 65536

  SlowClimate(const std::string& dir, std::string rest)
      : path_(dir + "/" + kClimateFileName), rest_(std::move(rest)) {
    if (::mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
    feeder_ = std::thread(&SlowClimate::Feed, this);
  }
  ~SlowClimate() {
    Release();
    feeder_.join();
  }
  void Release() { released_ = true; }

 private:
  void Feed() {
    // Waits for the program to open its end (for at most 20 s).
    int fd = -1;
    for (int tries = 0; fd < 0 && tries < 2000; ++tries) {
      fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd < 0) std::this_thread::sleep_for(10ms);
    }
    if (fd < 0) return;
    ::fcntl(fd, F_SETFL, 0);
    std::string first;
    // Temperatures within the model's range: a plain run, with no warning.
    for (int i = 1; i <= kFirstRecords; ++i) {
      first += "t\t" + std::to_string(i % 100) + "\t0.5\t\r\n";
    }
    WriteAll(fd, first);
    for (int waited = 0; !released_ && waited < 2000; ++waited) std::this_thread::sleep_for(10ms);
    WriteAll(fd, rest_);
    ::close(fd);
  }
  static void WriteAll(int fd, const std::string& bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
      const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      at += static_cast<std::size_t>(n);
    }
  }

  std::string path_;
  std::string rest_;
  std::atomic<bool> released_{false};
  std::thread feeder_;
};

struct TerminalRun {
  int exit_code = -1;
  std::string bytes;  // all the terminal was sent
};

// Runs the built program in `dir` on a new pseudo-terminal (its standard
// input, output and error, in the foreground), with no display; `watch` is
// told of everything the terminal got so far, each time more comes.
TerminalRun RunOnTerminal(const std::string& dir,
                          const std::function<void(const std::string&)>& watch) {
  std::vector<std::string> entries = {"PATH=/usr/bin:/bin", "HOME=" + dir};
  for (const char* keep : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* value = std::getenv(keep)) entries.push_back(std::string(keep) + "=" + value);
  }
  std::vector<char*> envp;
  for (std::string& entry : entries) envp.push_back(entry.data());
  envp.push_back(nullptr);
  int master = -1;
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
  if (pid < 0) throw std::runtime_error("forkpty failed");
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    testing::ExecProgram(VARNO_BINARY, envp.data());
    ::_exit(127);
  }
  TerminalRun run;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n > 0) {
      run.bytes.append(buffer, static_cast<std::size_t>(n));
      watch(run.bytes);
    } else if (n == 0 || errno != EINTR) {
      break;  // EIO: the program's side is closed
    }
  }
  ::close(master);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

TEST(ProgramOnATerminalTest, ShowsTheLineWhileItWorksAndEndsOnABlankLine) {
  const std::string kDrawn = "\rvarno: reading 65536 hours";
  struct Case {
    const char* name;
    std::string rest;           // the climate after the first part
    bool result_file_a_folder;  // Outputm.txt cannot be written
    int exit_code;
    std::vector<std::string> screen;  // regular expressions, one per line
  };
  const Case cases[] = {
      {"a run that ends well", "t\t1\t0.5\t\r\n", false, 0, {""}},
      // A warning is printed with the line out of its way.
      {"a run with a warning",
       "t\t1\t75\t\r\n",
       false,
       0,
       {"Inputm\\.txt:70001: warning: humidity 75 is above 1 and is taken as 1", ""}},
      {"a failure in the last record",
       "t\tabc\t0.5\t\r\n",
       false,
       kStartupFailureExitCode,
       {"Runtime error 217 at [0-9A-F]{8}",
        "Inputm\\.txt:70001: field 2: 'abc' is not a valid floating point value", ""}},
      {"a failure to write",
       "",
       true,
       kHeadlessWriteFailureExitCode,
       {"Outputm\\.txt: File access denied\\.", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TempDir dir;
    if (c.result_file_a_folder) ::mkdir(dir.File(kResultFileName).c_str(), 0700);
    SlowClimate climate(dir.path(), c.rest);
    // The rest of the climate comes once the line is drawn.
    const TerminalRun run = RunOnTerminal(dir.path(), [&](const std::string& bytes) {
      if (bytes.find(kDrawn) != std::string::npos) climate.Release();
    });

    EXPECT_EQ(run.exit_code, c.exit_code);
    EXPECT_EQ(run.bytes.rfind(kDrawn, 0), 0u) << "the line was not drawn first: " << run.bytes;
    const Screen screen = Show(run.bytes);
    ASSERT_EQ(screen.lines.size(), c.screen.size()) << run.bytes;
    for (std::size_t k = 0; k < c.screen.size(); ++k) {
      EXPECT_TRUE(std::regex_match(screen.lines[k], std::regex(c.screen[k])))
          << "'" << screen.lines[k] << "'";
    }
    EXPECT_EQ(screen.column, 0u);
  }
}

// Off a terminal nothing is drawn however long the run: standard error stays
// empty, as scripts expect.
TEST(ProgramOffATerminalTest, ALongRunWritesNothingToStandardError) {
  const TempDir dir;
  SlowClimate climate(dir.path(), "t\t1\t0.5\t\r\n");
  std::thread release([&climate] {
    std::this_thread::sleep_for(ProgressLine::kQuietStart + 4 * ProgressLine::kRedrawEvery);
    climate.Release();
  });
  const testing::RunResult run = testing::RunVarno(dir.path());
  release.join();
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, "");
}

}  // namespace
}  // namespace varno
