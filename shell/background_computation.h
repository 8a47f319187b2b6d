// The start-up computation (RunStartupComputation) on a thread of its own,
// so that the window's toolkit can start on the main thread meanwhile:
// connect to the display, load its fonts and build the form, none of which
// needs the results.
#ifndef VARNO_SHELL_BACKGROUND_COMPUTATION_H_
#define VARNO_SHELL_BACKGROUND_COMPUTATION_H_

#include <atomic>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/computation.h"
#include "model/model_state.h"
#include "shell/startup.h"

namespace varno {

class BackgroundComputation {
 public:
  // Starts the computation on `state` with `settings`, which both outlive
  // this; when no thread can be had it runs on this one before the
  // constructor returns. The thread sets the model's floating-point
  // environment first.
  // REQUIRES: `state` new; `settings` from PrepareStartup.
  BackgroundComputation(ModelState& state, const ProgramSettings& settings);
  // Waits for the computation.
  ~BackgroundComputation();
  BackgroundComputation(const BackgroundComputation&) = delete;
  BackgroundComputation& operator=(const BackgroundComputation&) = delete;

  // Waits until the computation has ended; its failure report, if any (see
  // RunStartupComputation). From any thread, any number of times.
  const std::optional<StartupFailure>& Result();
  // Whether the computation has ended (Result then returns at once).
  bool Ended() const { return ended_.load(std::memory_order_acquire); }

  // What the computation leaves besides the state (the notes on the
  // record's values, the climate file as read), filled when it has ended
  // successfully (after Result()); the same object all along, so that it
  // may be handed out before.
  const ComputationResult& Outcome() const { return outcome_; }

 private:
  std::optional<StartupFailure> result_;
  ComputationResult outcome_;
  std::atomic<bool> ended_{false};
  std::thread thread_;
  std::once_flag joined_;
};

}  // namespace varno

#endif  // VARNO_SHELL_BACKGROUND_COMPUTATION_H_
