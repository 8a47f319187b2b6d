// varno built without its window: computes the mould index from the hourly
// climate in "Inputm.txt" and writes it to "Outputm.txt", as the windowed
// program does when there is no display.
#include "shell/progress_line.h"
#include "shell/startup.h"

int main() {
  using namespace varno;
  PrepareStartup();
  StartProgramProgressLine();
  if (const auto failure = RunStartupComputation()) {
    PrintStartupFailure(*failure);
    return kStartupFailureExitCode;
  }
  return FinishHeadless();
}
