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

#include "engine/computation.h"
#include "engine/failure_report.h"
#include "io/decimal_separator.h"
#include "io/input_notes.h"
#include "io/locale_text.h"
#include "model/model_state.h"

namespace varno {

inline constexpr int kStartupFailureExitCode = 217;
inline constexpr int kHeadlessWriteFailureExitCode = 1;

// True when a window can be shown: DISPLAY or WAYLAND_DISPLAY set, or a Qt
// platform chosen explicitly with QT_QPA_PLATFORM.
bool DisplayAvailable();

// What the computation takes from the user's regional settings.
struct ProgramSettings {
  DecimalSeparator decimal_separator;
  CharacterSet character_set;  // the climate file's
};

// Sets the floating-point environment, makes the user's locale current and
// reads from it the settings the computation takes. Run once, first thing,
// before any other thread.
ProgramSettings PrepareStartup();

struct StartupFailure {
  std::string box_text;  // "Runtime error 217 at 0000ABCD"
  std::string cause;     // "Inputm.txt:3: field 2: 'abc' is not a valid ..." (UTF-8)
};

// Runs the computation of "Inputm.txt" (RunComputation, engine/computation.h)
// on `state`, the program's one model state, which the caller owns and
// keeps for the window and the result file, with the program's progress line
// told how far it has got; returns the report when a stage failed, after
// emptying the state's two series. After success, the notes on suspicious
// values of the record (io/input_notes.h) go to standard error, one warning
// line per kind, and the computation's result to *outcome when given.
// REQUIRES: `state` new.
std::optional<StartupFailure> RunStartupComputation(ModelState& state,
                                                    const ProgramSettings& settings,
                                                    ComputationResult* outcome = nullptr);

// Writes both lines of a start-up failure to standard error.
void PrintStartupFailure(const StartupFailure& failure);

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
