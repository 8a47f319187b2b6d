// The window's entry point, in the window's own library (window.so), which
// the program loads when a display is there (main.cc): while the
// computation runs on its thread, the toolkit connects to the display and
// the form is built; once it has ended, the form is created and shown, or
// the start-up failure box comes instead.
#include <QElapsedTimer>
#include <QString>
#include <QtGlobal>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "model/model_state.h"
#include "shell/background_computation.h"
#include "shell/progress_line.h"
#include "shell/startup.h"
#include "shell/window_library.h"
#include "window/application.h"
#include "window/form1.h"
#include "window/progress_window.h"

namespace {

QtMessageHandler g_qt_messages = nullptr;

// The toolkit's own messages go to standard error too: printed with the
// progress line out of their way.
void PrintAboveProgress(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  varno::ProgramProgressLine().PrintAbove([&] { g_qt_messages(type, context, text); });
}

// A message of the toolkit kept back, with what its context points to.
struct HeldMessage {
  QtMsgType type;
  std::optional<std::string> file, function, category;
  int line;
  QString text;
};

std::optional<std::string> Copy(const char* text) {
  return text != nullptr ? std::optional<std::string>(text) : std::nullopt;
}
const char* Pointer(const std::optional<std::string>& text) {
  return text ? text->c_str() : nullptr;
}

// Until the computation has ended and reported, the toolkit's messages are
// held back, so that standard error reads as when the toolkit started after
// the computation: its reports first, then the toolkit's messages.
struct Held {
  std::mutex mutex;
  bool holding = true;
  std::vector<HeldMessage> messages;
  varno::BackgroundComputation* computation = nullptr;
  std::once_flag settled;
  const std::optional<varno::StartupFailure>* result = nullptr;
};
Held g_held;

// Waits for the computation, prints its failure report, if any, then the
// messages held back, and holds none from then on. Once; its result for
// every caller.
const std::optional<varno::StartupFailure>& Settle() {
  std::call_once(g_held.settled, [] {
    const auto& result = g_held.computation->Result();
    if (result) varno::PrintStartupFailure(*result);
    std::vector<HeldMessage> messages;
    {
      std::lock_guard<std::mutex> lock(g_held.mutex);
      g_held.holding = false;
      messages.swap(g_held.messages);
    }
    for (const HeldMessage& m : messages) {
      const QMessageLogContext context(Pointer(m.file), m.line, Pointer(m.function),
                                       Pointer(m.category));
      PrintAboveProgress(m.type, context, m.text);
    }
    g_held.result = &result;
  });
  return *g_held.result;
}

void HoldOrPrint(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  {
    std::lock_guard<std::mutex> lock(g_held.mutex);
    if (g_held.holding && type != QtFatalMsg) {
      g_held.messages.push_back(HeldMessage{type, Copy(context.file), Copy(context.function),
                                            Copy(context.category), context.line, text});
      return;
    }
  }
  // A fatal message ends the program once printed (no display to be had,
  // say): what a run in turn would have printed before it comes first.
  if (type == QtFatalMsg) Settle();
  PrintAboveProgress(type, context, text);
}

}  // namespace

extern "C" int VarnoWindowMain(const varno::WindowStart& start) {
  using namespace varno;
  QElapsedTimer since_start;
  since_start.start();
  g_held.computation = start.computation;
  g_qt_messages = qInstallMessageHandler(HoldOrPrint);
  if (g_qt_messages == nullptr) qInstallMessageHandler(nullptr);
  // The toolkit's own handler is back once this returns, before the line
  // is destroyed with the other statics.
  struct RestoreQtMessages {
    ~RestoreQtMessages() { qInstallMessageHandler(g_qt_messages); }
  } restore_qt_messages;
  // The program takes no arguments: the toolkit sees the program name only,
  // so none of its own options can change what the window does.
  static char fallback_name[] = "varno";
  char* qt_argv[] = {start.argc > 0 && start.argv[0] != nullptr ? start.argv[0] : fallback_name,
                     nullptr};
  int qt_argc = 1;

  // The toolkit sets the user's locale again (setlocale(LC_ALL, "")) while
  // the computation runs: the computation converts its text by a character
  // set of its own (ScopedCharacterSet, io/locale_text.h), which no
  // setlocale touches.
  TApplication application(qt_argc, qt_argv);
  Application = &application;
  Application->Initialize();
  Application->MainFormOnTaskBar = true;
  // The form and its chart, without data: nothing of it reads the state
  // before its creation handler.
  Application->BuildForm(Form1, *start.state, start.computation->Outcome(),
                         start.settings->decimal_separator);
  // A long computation shows how far it has got, in a small window of its
  // own, until the chart's window opens.
  std::unique_ptr<ProgressWindow> progress =
      WaitShowingProgress([&start] { return start.computation->Ended(); },
                          [] { return ProgramProgressLine().Current(); }, since_start);

  if (const auto& failure = Settle()) {
    progress.reset();
    // No window: the form built for the results goes unshown.
    delete Form1;
    Form1 = nullptr;
    ShowStartupFailureBox(qt_argc, qt_argv, QString::fromStdString(failure->box_text),
                          DetailsInWorkingFolder(QString::fromStdString(failure->cause)));
    return kStartupFailureExitCode;
  }
  // The chart is filled and the file written (or the failure reported):
  // the line goes before the window shows.
  // The progress window goes before the creation handler, whose failure
  // box (a read-only Outputm.txt) then comes alone, as without it.
  progress.reset();
  Application->CreateBuiltForms();
  ProgramProgressLine().Finish();
  Application->Run();
  return 0;
}
