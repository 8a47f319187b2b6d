// varno: predicts mould growth from the hourly climate in "Inputm.txt",
// shows the mould index of six exposure classes in a chart window and
// writes it to "Outputm.txt".
#include <QString>

#include "app/application.h"
#include "app/form1.h"
#include "app/startup.h"

int main(int argc, char** argv) {
  using namespace varno;
  PrepareStartup();
  const bool with_window = DisplayAvailable();
  // The program takes no arguments: the toolkit sees the program name only,
  // so none of its own options can change what the window does.
  static char fallback_name[] = "varno";
  char* qt_argv[] = {argc > 0 && argv[0] != nullptr ? argv[0] : fallback_name, nullptr};
  int qt_argc = 1;

  // The whole computation runs before any window exists.
  if (const auto failure = RunStartupComputation()) {
    PrintStartupFailure(*failure);
    if (with_window) {
      ShowStartupFailureBox(qt_argc, qt_argv, QString::fromStdString(failure->box_text));
    }
    return kStartupFailureExitCode;
  }
  if (!with_window) return FinishHeadless();

  TApplication application(qt_argc, qt_argv);
  Application = &application;
  Application->Initialize();
  Application->MainFormOnTaskBar = true;
  Application->CreateForm(Form1);
  Application->Run();
  return 0;
}
