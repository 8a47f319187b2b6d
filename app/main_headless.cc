// varno built without its window: computes the mould index from the hourly
// climate in "Inputm.txt" and writes it to "Outputm.txt", as the windowed
// program does when there is no display.
#include "model/model_state.h"
#include "shell/arguments.h"
#include "shell/progress_line.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  using namespace varno;
  // Before anything is read or written.
  if (const auto exit_code = HandleArguments(argc, argv, stdout, stderr)) return *exit_code;
  const ProgramSettings settings = PrepareStartup();
  StartProgramProgressLine();
  // The program's one model state: filled by the stages, read by the writer.
  ModelState state;
  if (const auto failure = RunStartupComputation(state, settings)) {
    PrintStartupFailure(*failure);
    return kStartupFailureExitCode;
  }
  return FinishHeadless(state);
}
