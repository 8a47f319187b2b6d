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

  // The whole computation runs before any window exists.
  if (const auto failure = RunStartupComputation()) {
    PrintStartupFailure(*failure);
    if (with_window) {
      ShowStartupFailureBox(argc, argv, QString::fromStdString(failure->box_text));
    }
    return kStartupFailureExitCode;
  }
  if (!with_window) return FinishHeadless();

  TApplication application(argc, argv);
  Application = &application;
  Application->Initialize();
  Application->MainFormOnTaskBar = true;
  Application->CreateForm(Form1);
  Application->Run();
  return 0;
}
