#include "shell/background_computation.h"

#include <exception>

#include "base/fpu.h"

namespace varno {

BackgroundComputation::BackgroundComputation(ModelState& state,
                                             const ProgramSettings& settings) {
  try {
    thread_ = std::thread([this, &state, &settings] {
      SetModelFloatingPoint();
      result_ = RunStartupComputation(state, settings, &outcome_);
      ended_.store(true, std::memory_order_release);
    });
  } catch (const std::exception&) {
    // No thread to be had (none left, or no memory for its stack): the
    // computation comes first, as it did before the toolkit started early.
    result_ = RunStartupComputation(state, settings, &outcome_);
    ended_.store(true, std::memory_order_release);
  }
}

BackgroundComputation::~BackgroundComputation() { Result(); }

const std::optional<StartupFailure>& BackgroundComputation::Result() {
  std::call_once(joined_, [this] {
    if (thread_.joinable()) thread_.join();
  });
  return result_;
}

}  // namespace varno
