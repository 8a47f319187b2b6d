// varno: predicts mould growth from the hourly climate in "Inputm.txt",
// shows the mould index of six exposure classes in a chart window and
// writes it to "Outputm.txt". This file links no toolkit: the window is a
// library of its own (main_window.cc), loaded only when a display is there.
#include <cstdlib>
#include <string>

#include "model/model_state.h"
#include "shell/arguments.h"
#include "shell/background_computation.h"
#include "shell/progress_line.h"
#include "shell/runtime_directory.h"
#include "shell/startup.h"
#include "shell/window_library.h"

int main(int argc, char** argv) {
  using namespace varno;
  // Before anything is read, written or shown.
  if (const auto exit_code = HandleArguments(argc, argv, stdout, stderr)) return *exit_code;
  const ProgramSettings settings = PrepareStartup();
  StartProgramProgressLine();
  // The program's one model state: filled by the stages, read by the
  // window and the writer; it outlives the application and its form.
  ModelState state;
  if (!DisplayAvailable()) {
    if (const auto failure = RunStartupComputation(state, settings)) {
      PrintStartupFailure(*failure);
      return kStartupFailureExitCode;
    }
    return FinishHeadless(state);
  }

  // Named for the toolkit, the start-up failure box's too, before the
  // computation's threads exist: the environment is not changed beside a
  // reader of it (the progress line's thread reads none).
  NameRuntimeDirectory();
  // The computation runs beside the loading of the window's library and the
  // toolkit's start-up; nothing is shown before it ends.
  BackgroundComputation computation(state, settings);
  std::string error;
  const WindowMain window_main = LoadWindowLibrary(&error);
  if (window_main == nullptr) {
    // What the input did wrong is told first, as it would be with the
    // window; the results cannot be shown, and nothing is written.
    if (const auto& failure = computation.Result()) PrintStartupFailure(*failure);
    PrintToStandardError("varno: cannot load the window: " + error);
    std::_Exit(kWindowLibraryExitCode);
  }
  return window_main(WindowStart{argc, argv, &state, &settings, &computation});
}
