// The chart window is a library of its own, loaded only when a window will
// be shown: a run without a display never maps the toolkit's libraries. The
// program holds every layer below the window and exports them; the library
// holds the window and the toolkit's part of start-up, and binds to the
// program's layers when it is loaded.
#ifndef VARNO_SHELL_WINDOW_LIBRARY_H_
#define VARNO_SHELL_WINDOW_LIBRARY_H_

#include <string>

#include "model/model_state.h"
#include "shell/background_computation.h"
#include "shell/startup.h"

namespace varno {

// The exit code when a display is there but the window's library cannot be
// loaded: the dynamic loader's own for a library it cannot load.
inline constexpr int kWindowLibraryExitCode = 127;

// What the program hands the window: its arguments, its one model state,
// the settings it is computed with and the computation filling it, still
// running.
struct WindowStart {
  int argc;
  char** argv;
  ModelState* state;
  const ProgramSettings* settings;
  BackgroundComputation* computation;
};

// The window's entry point: shows the window (or the start-up failure
// box) once the computation has ended; returns the program's exit code.
using WindowMain = int (*)(const WindowStart& start);
inline constexpr char kWindowMainName[] = "VarnoWindowMain";

// The library's path, from the folder of the running executable: the same
// in the build tree as in the installed package (set by the build).
const char* WindowLibraryRelativePath();

// Loads the window's library (beside the running executable, at
// WindowLibraryRelativePath) with every symbol bound; its entry point, or
// null with *error set to the loader's message.
WindowMain LoadWindowLibrary(std::string* error);

}  // namespace varno

#endif  // VARNO_SHELL_WINDOW_LIBRARY_H_
