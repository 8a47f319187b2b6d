// One line on standard error telling how far a long run has got: the phase
// and a percentage ("varno: reading 42%"), or the hours done when no total is
// known ("varno: reading 81920 hours"). Nothing is drawn in the first second;
// then the line is redrawn in place with a carriage return a few times a
// second, and erased (blanks over it, the cursor back at column 0) when the
// work ends or before a report is printed. The working code only stores a
// counter at coarse points; the drawing is done by a thread of its own.
#ifndef VARNO_SHELL_PROGRESS_LINE_H_
#define VARNO_SHELL_PROGRESS_LINE_H_

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace varno {

enum class ProgressPhase : std::uint8_t { kNone, kReading, kComputing, kFillingChart, kWriting };

// Room for the longest text of the line.
inline constexpr std::size_t kLongestProgressText = 64;
// The longest text the program itself draws: "varno: reading 10000000
// hours", a climate of the most records the tables hold, of unknown size. A
// terminal no wider than this gets no line (a wrapped line cannot be taken
// back with a carriage return).
inline constexpr std::size_t kWidestProgressText = 29;

// What the working code reported last: its phase and a percentage, or a
// count when no total is known.
struct ProgressSnapshot {
  ProgressPhase phase = ProgressPhase::kNone;
  std::int64_t value = 0;  // the percentage, or the count
  bool percent = true;
};

// The text of the line for a phase and its count: "varno: <phase> <p>%" with
// p = done * 100 / total (rounded down, at most 100) when total > 0, else
// "varno: <phase> <done> hours"; empty for kNone.
std::string ProgressText(ProgressPhase phase, std::int64_t done, std::int64_t total);

// Where a progress line draws, and what time it is. Injected so that tests
// drive the line without a terminal, a thread or a real clock.
struct ProgressTerminal {
  // Monotonic time since any fixed point; read only by the drawing side.
  std::function<std::chrono::nanoseconds()> clock;
  // Writes the bytes as they are (no line end is added).
  std::function<void(std::string_view bytes)> write;
  // Whether drawing is welcome now (the program: run in the foreground of
  // its terminal, so a run sent to the background does not draw over the
  // shell). Erasing a line already drawn is always done.
  std::function<bool()> may_draw = [] { return true; };
};

class ProgressLine {
 public:
  static constexpr std::chrono::nanoseconds kQuietStart = std::chrono::seconds(1);
  static constexpr std::chrono::nanoseconds kRedrawEvery = std::chrono::milliseconds(250);

  // Inert until Start: Report stores its counter and nothing is drawn.
  ProgressLine() = default;
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;
  ~ProgressLine() { Finish(); }

  // Reads the clock as the start of the run and, with `own_thread`, starts
  // a thread that calls Tick every kRedrawEvery until Finish (without one
  // the caller calls Tick). Once only, before Finish; a thread that cannot
  // be had leaves the line inert.
  void Start(ProgressTerminal terminal, bool own_thread);

  // From the working thread at coarse points (a block, a stage, a series):
  // a little arithmetic and one relaxed store; no clock, no lock, no call
  // into the terminal. `total` 0 means the total is not known.
  void Report(ProgressPhase phase, std::int64_t done, std::int64_t total);

  // Draws the line when the first second is over, drawing is welcome and
  // the text differs from what the line shows: "\r", the text, and blanks
  // over what is left of a longer text before it.
  void Tick();

  // Stops the thread, then erases the line if anything was drawn: "\r",
  // blanks over the longest text drawn, "\r". Nothing is drawn afterwards.
  // Safe to call more than once, and on a line never started.
  void Finish();

  // Runs `print` (which writes to the same terminal) with the line erased
  // and no drawing meanwhile; the next Tick draws the line again.
  void PrintAbove(const std::function<void()>& print);

  // The last report, from any thread, whether the line is drawn or not
  // (another view of the progress, a window, reads it).
  ProgressSnapshot Current() const;

 private:
  void EraseLocked();
  void Run();

  // Phase in the top byte, then a flag for "done without a total", then
  // the percentage or the count: one word, so a report is never seen torn.
  std::atomic<std::uint64_t> state_{0};

  std::mutex mutex_;  // guards everything below and the terminal's writing
  std::condition_variable stop_;
  ProgressTerminal terminal_;
  bool started_ = false;
  bool finished_ = false;
  std::chrono::nanoseconds start_{0};
  char shown_[kLongestProgressText];  // the text on the line now
  std::size_t shown_size_ = 0;        // 0 when erased
  std::size_t widest_ = 0;            // the longest text drawn since the last erase
  std::thread thread_;
};

// The program's line: inert unless StartProgramProgressLine found standard
// error to be a terminal.
ProgressLine& ProgramProgressLine();

// When standard error is a terminal: starts the program's line, drawn on
// file descriptor 2 by its own thread, only while the program is in the
// foreground of that terminal and the terminal is wider than the longest
// line. Otherwise does nothing at all: no thread, no clock.
void StartProgramProgressLine();

}  // namespace varno

#endif  // VARNO_SHELL_PROGRESS_LINE_H_
