// The program's start-up before any window exists: the floating-point
// environment, the user's decimal separator, the seven-stage computation,
// and how a failure is reported (a box with "Runtime error 217 at ...", the
// cause on standard error, exit code 217).
#ifndef VARNO_SHELL_STARTUP_H_
#define VARNO_SHELL_STARTUP_H_

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "model/model_state.h"

namespace varno {

inline constexpr int kStartupFailureExitCode = 217;
inline constexpr int kHeadlessWriteFailureExitCode = 1;

// True when a window can be shown: DISPLAY or WAYLAND_DISPLAY set, or a Qt
// platform chosen explicitly with QT_QPA_PLATFORM.
bool DisplayAvailable();

// Sets the floating-point environment, makes the user's locale current and
// reads its decimal separator. Run once, first thing.
void PrepareStartup();

struct StartupFailure {
  std::string box_text;  // "Runtime error 217 at 0000ABCD"
  std::string cause;     // "Inputm.txt:3: field 2: 'abc' is not a valid ..." (UTF-8)
};

// Runs the pipeline (shell/pipeline.h) on `state`, the program's one model
// state, which the caller owns and keeps for the window and the result file;
// returns the report when a stage failed, after emptying the state's two
// series. After success, the notes on suspicious values of the record
// (io/input_notes.h) go to standard error, one warning line per kind.
// REQUIRES: `state` new.
std::optional<StartupFailure> RunStartupComputation(ModelState& state);

// Writes both lines of a start-up failure to standard error.
void PrintStartupFailure(const StartupFailure& failure);

// The message of any failure the program can meet ("Out of memory" for an
// exhausted allocation).
std::string FailureMessage(const std::exception& e);

// WriteResults (io/result_writer.h) of the state's MouldIndex, with the
// program's progress line (shell/progress_line.h) told of each block written.
void WriteResultsShowingProgress(const ModelState& state);

// Without a display: writes "Outputm.txt" (WriteResultsShowingProgress) and
// finishes the progress line; returns the exit code (0, or 1 after printing
// "Outputm.txt: <message>." to standard error).
int FinishHeadless(const ModelState& state);

// The application title from the executable's path: the file name cut at
// its first ".", every character after the first in lower case.
std::string ApplicationTitle(std::string_view executable_path);

// Appends a full stop unless the message already ends in "." or in any
// character with a lower code (the rule used for message boxes and for the
// report of a failed write).
std::string WithFullStop(const std::string& message);

// Writes UTF-8 text to standard error in the locale's character set, after
// finishing the program's progress line: a report ends the work, and is
// never printed over the line.
void PrintToStandardError(const std::string& utf8_line);

}  // namespace varno

#endif  // VARNO_SHELL_STARTUP_H_
