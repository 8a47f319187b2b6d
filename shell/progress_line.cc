/*
 * Draws a single self-erasing progress line on standard error. Workers call Report, which packs
 * the phase and either a percentage or a count into one atomic word without locking. A thread
 * started by Start wakes every kRedrawEvery and calls Tick, which rewrites the line only when its
 * text changed. Finish stops the thread and erases the line, and PrintAbove erases it before other
 * output.
 */
#include "shell/progress_line.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstring>
#include <exception>

namespace varno {

namespace {

// Layout of the reported word: the phase in the bits from 56 up, bit 55 set when the value is a
// count of hours rather than a percentage, and the value in the 55 bits below.
constexpr int kPhaseShift = 56;
constexpr std::uint64_t kCountFlag = std::uint64_t{1} << 55;
constexpr std::uint64_t kValueMask = kCountFlag - 1;

const char* PhaseName(ProgressPhase phase) {
  switch (phase) {
    case ProgressPhase::kNone:
      return "";
    case ProgressPhase::kReading:
      return "reading";
    case ProgressPhase::kComputing:
      return "computing";
    case ProgressPhase::kFillingChart:
      return "filling chart";
    case ProgressPhase::kWriting:
      return "writing";
  }
  return "";
}

// Integer percentage clamped to 0..100; for example, 150 of 600 gives 15000 / 600 = 25. For very
// large counts it divides by total/100 first instead of multiplying.
std::int64_t Percent(std::int64_t done, std::int64_t total) {
  if (done >= total) return 100;
  if (done <= 0) return 0;
  // Without overflow for any count a file can reach.
  return done < INT64_MAX / 100 ? done * 100 / total : done / (total / 100);
}

// Writes all the bytes to standard error; a terminal that refuses them gets
// no second try (the line is a courtesy, never a reason to fail).
void WriteToStandardError(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(2, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// The text of ProgressText into `out`, without allocating (the line may be
// drawn or erased while memory is exhausted); returns its length.
std::size_t FormatProgress(ProgressPhase phase, std::int64_t done, std::int64_t total,
                           char (&out)[kLongestProgressText]) {
  if (phase == ProgressPhase::kNone) return 0;
  char* p = out;
  char* const end = out + sizeof out;
  const auto put = [&](std::string_view part) {
    const std::size_t n = std::min(part.size(), static_cast<std::size_t>(end - p));
    std::memcpy(p, part.data(), n);
    p += n;
  };
  put("varno: ");
  put(PhaseName(phase));
  put(" ");
  // A positive total prints a percentage, as in 'varno: reading 25%'; without a total it prints
  // the count, as in 'varno: reading 1200 hours', with a negative count shown as 0.
  const std::int64_t number = total > 0 ? Percent(done, total) : std::max<std::int64_t>(done, 0);
  p = std::to_chars(p, end, number).ptr;
  put(total > 0 ? "%" : " hours");
  return static_cast<std::size_t>(p - out);
}

}  // namespace

std::string ProgressText(ProgressPhase phase, std::int64_t done, std::int64_t total) {
  char text[kLongestProgressText];
  return std::string(text, FormatProgress(phase, done, total, text));
}

void ProgressLine::Start(ProgressTerminal terminal, bool own_thread) {
  const std::lock_guard<std::mutex> lock(mutex_);
  // Only the first Start takes effect, and none takes effect after Finish.
  if (started_ || finished_) return;
  terminal_ = std::move(terminal);
  start_ = terminal_.clock();
  started_ = true;
  if (!own_thread) return;
  try {
    thread_ = std::thread(&ProgressLine::Run, this);
  } catch (const std::exception&) {
    started_ = false;  // no thread to be had: no line
  }
}

// Stores a percentage for a positive total, else the count masked to 55 bits with the count flag;
// one relaxed store, so a reader sees either the old report or the new one, never a mix.
void ProgressLine::Report(ProgressPhase phase, std::int64_t done, std::int64_t total) {
  std::uint64_t value;
  if (total > 0) {
    value = static_cast<std::uint64_t>(Percent(done, total));
  } else {
    value = kCountFlag | (static_cast<std::uint64_t>(std::max<std::int64_t>(done, 0)) & kValueMask);
  }
  state_.store(static_cast<std::uint64_t>(phase) << kPhaseShift | value, std::memory_order_relaxed);
}

ProgressSnapshot ProgressLine::Current() const {
  const std::uint64_t state = state_.load(std::memory_order_relaxed);
  return {static_cast<ProgressPhase>(state >> kPhaseShift),
          static_cast<std::int64_t>(state & kValueMask), (state & kCountFlag) == 0};
}

void ProgressLine::Tick() {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (!started_ || finished_) return;
  // Nothing is drawn until kQuietStart has passed since Start, so short runs show no line.
  if (terminal_.clock() - start_ < kQuietStart) return;
  if (!terminal_.may_draw()) return;
  const std::uint64_t state = state_.load(std::memory_order_relaxed);
  const auto phase = static_cast<ProgressPhase>(state >> kPhaseShift);
  const auto value = static_cast<std::int64_t>(state & kValueMask);
  char text[kLongestProgressText];
  const std::size_t size = FormatProgress(phase, value, (state & kCountFlag) != 0 ? 0 : 100, text);
  // Unchanged text is not rewritten, so the terminal gets bytes only when the number moves.
  if (std::string_view(text, size) == std::string_view(shown_, shown_size_)) return;
  // "\r", the text, blanks over the rest of a longer text before it.
  char bytes[1 + kLongestProgressText];
  bytes[0] = '\r';
  std::memcpy(bytes + 1, text, size);
  // Pads to the previous length: going from 'computing 100%' to 'computing 5%' writes two blanks
  // after the new text.
  const std::size_t width = std::max(size, shown_size_);
  std::memset(bytes + 1 + size, ' ', width - size);
  terminal_.write(std::string_view(bytes, 1 + width));
  std::memcpy(shown_, text, size);
  shown_size_ = size;
  widest_ = std::max(widest_, size);
}

// Blanks over the widest text drawn since the last erase; the final '\r' leaves the cursor at the
// line's start for the next output.
void ProgressLine::EraseLocked() {
  if (widest_ == 0) return;
  char bytes[2 + kLongestProgressText];
  bytes[0] = '\r';
  std::memset(bytes + 1, ' ', widest_);
  bytes[1 + widest_] = '\r';
  terminal_.write(std::string_view(bytes, 2 + widest_));
  shown_size_ = 0;
  widest_ = 0;
}

void ProgressLine::Finish() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (finished_) return;
    finished_ = true;
  }
  stop_.notify_all();
  // Joined outside the lock, because Run needs the mutex to see finished_ and return.
  if (thread_.joinable()) thread_.join();
  const std::lock_guard<std::mutex> lock(mutex_);
  if (started_) EraseLocked();
}

void ProgressLine::PrintAbove(const std::function<void()>& print) {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (started_) EraseLocked();
  print();
}

void ProgressLine::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stop_.wait_for(lock, kRedrawEvery, [this] { return finished_; })) {
    // Released around Tick, which takes the same non-recursive mutex itself.
    lock.unlock();
    Tick();  // allocates nothing, raises nothing
    lock.lock();
  }
}

ProgressLine& ProgramProgressLine() {
  static ProgressLine line;
  return line;
}

void StartProgramProgressLine() {
  // Without a terminal on standard error no line is started, so Report calls only store values.
  if (::isatty(2) == 0) return;
  ProgressTerminal terminal;
  terminal.clock = [] {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
  };
  terminal.write = WriteToStandardError;
  terminal.may_draw = [] {
    // Only the foreground process group draws, so a job put in the background leaves the terminal
    // alone.
    if (::tcgetpgrp(2) != ::getpgrp()) return false;
    // A line that wraps cannot be erased with a carriage return: a terminal
    // narrower than the longest line gets none (0 columns: width unknown).
    struct winsize size;
    return ::ioctl(2, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 ||
           size.ws_col > kWidestProgressText;
  };
  ProgramProgressLine().Start(std::move(terminal), true);
}

}  // namespace varno
