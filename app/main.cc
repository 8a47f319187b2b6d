// varno: predicts mould growth from the hourly climate in "Inputm.txt",
// shows the mould index of six exposure classes in a chart window and
// writes it to "Outputm.txt".
#include <QString>
#include <QtGlobal>

#include "model/model_state.h"
#include "shell/progress_line.h"
#include "shell/runtime_directory.h"
#include "shell/startup.h"
#include "window/application.h"
#include "window/form1.h"

namespace {

QtMessageHandler g_qt_messages = nullptr;

// The toolkit's own messages go to standard error too: printed with the
// progress line out of their way.
void PrintAboveProgress(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  varno::ProgramProgressLine().PrintAbove([&] { g_qt_messages(type, context, text); });
}

}  // namespace

int main(int argc, char** argv) {
  using namespace varno;
  PrepareStartup();
  StartProgramProgressLine();
  g_qt_messages = qInstallMessageHandler(PrintAboveProgress);
  if (g_qt_messages == nullptr) qInstallMessageHandler(nullptr);
  // The toolkit's own handler is back once main returns, before the line
  // is destroyed with the other statics.
  struct RestoreQtMessages {
    ~RestoreQtMessages() { qInstallMessageHandler(g_qt_messages); }
  } restore_qt_messages;
  const bool with_window = DisplayAvailable();
  // Before the toolkit starts, for the start-up failure box too.
  if (with_window) NameRuntimeDirectory();
  // The program takes no arguments: the toolkit sees the program name only,
  // so none of its own options can change what the window does.
  static char fallback_name[] = "varno";
  char* qt_argv[] = {argc > 0 && argv[0] != nullptr ? argv[0] : fallback_name, nullptr};
  int qt_argc = 1;

  // The whole computation runs before any window exists, into the
  // program's one model state, which outlives the application and its form.
  ModelState state;
  if (const auto failure = RunStartupComputation(state)) {
    PrintStartupFailure(*failure);
    if (with_window) {
      ShowStartupFailureBox(qt_argc, qt_argv, QString::fromStdString(failure->box_text));
    }
    return kStartupFailureExitCode;
  }
  if (!with_window) return FinishHeadless(state);

  TApplication application(qt_argc, qt_argv);
  Application = &application;
  Application->Initialize();
  Application->MainFormOnTaskBar = true;
  Application->CreateForm(Form1, state);
  // The chart is filled and the file written (or the failure reported):
  // the line goes before the window shows.
  ProgramProgressLine().Finish();
  Application->Run();
  return 0;
}
