#include "window/application.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QMessageBox>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <new>
#include <string>

#include "shell/startup.h"
#include "window/form.h"

namespace varno {

TApplication* Application = nullptr;

namespace {

int g_signal_pipe[2] = {-1, -1};

void OnCloseSignal(int) {
  // The signal may land between a failing call and the reading of its
  // errno in the interrupted code; write() must not change it under it.
  const int saved_errno = errno;
  const char byte = 1;
  // Only async-signal-safe work here: wake the message loop.
  [[maybe_unused]] const ssize_t n = ::write(g_signal_pipe[1], &byte, 1);
  errno = saved_errno;
}

// The pipe that carries SIGTERM, SIGINT and SIGHUP into the message loop,
// made once per process.
bool SignalPipeReady() {
  static const bool ready = [] {
    if (::pipe2(g_signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    struct sigaction action = {};
    action.sa_handler = OnCloseSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
    return true;
  }();
  return ready;
}

void DefaultMessageBox(QWidget* owner, const QString& title, const QString& text,
                       const QString& details) {
  QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, owner);
  if (!details.isEmpty()) box.setDetailedText(details);
  box.exec();
}

}  // namespace

TApplication::MessageBoxFunction& TApplication::MessageBox() {
  static MessageBoxFunction function = DefaultMessageBox;
  return function;
}

TApplication::TApplication(int& argc, char** argv) : qt_(argc, argv) {
  title_ = QString::fromStdString(ApplicationTitle(argc > 0 && argv[0] != nullptr ? argv[0] : ""));
  // Window titles get nothing appended, and an empty caption shows no text
  // rather than the program's name: the display name is set, and empty (a
  // null string would count as not set).
  QApplication::setApplicationDisplayName(QStringLiteral(""));
  QApplication::setQuitOnLastWindowClosed(true);
  // Address space only: the pages are never touched.
  reserve_.reset(new (std::nothrow) char[kReserveBytes]);
  Application = this;
}

TApplication::~TApplication() {
  for (const QPointer<TForm>& form : forms_) delete form.data();
  forms_.clear();
  hidden_window_.reset();
  if (Application == this) Application = nullptr;
}

void TApplication::Initialize() {}

bool TApplication::ReportingApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    if (Application != nullptr) Application->ShowException(e);
    return false;
  }
}

QWidget* TApplication::Handle() {
  if (!hidden_window_) hidden_window_ = std::make_unique<QWidget>();
  return hidden_window_.get();
}

void TApplication::AdoptForm(TForm* form) {
  forms_.emplace_back(form);
  if (main_form_ == nullptr) main_form_ = form;
  form->BuildComponents();
  built_.emplace_back(form);
}

void TApplication::CreateBuiltForms() {
  std::vector<QPointer<TForm>> built;
  built.swap(built_);
  for (const QPointer<TForm>& form : built) {
    if (form == nullptr) continue;
    try {
      form->OnCreate();
    } catch (const std::exception& e) {
      ShowException(e, form->FailureDetails(e));
    }
  }
}

void TApplication::ShowException(const std::exception& e, const QString& details) {
  const char* const kLastResort = "Out of memory.\n";
  const bool memory = dynamic_cast<const std::bad_alloc*>(&e) != nullptr;
  if (memory) reserve_.reset();
  try {
    const std::string text = WithFullStop(FailureMessage(e));
    // The same words on standard error: with memory exhausted even the box
    // may fail to build, and this line is then the report.
    PrintToStandardError(text);
    // The box belongs to the application's window: the main form is not
    // shown yet while its creation handler runs.
    MessageBox()(Handle(), title_, QString::fromStdString(text), details);
  } catch (const std::exception&) {
    // No box to be had. A failure escaping here would end the program with
    // no report at all; the loop goes on instead.
    if (memory) {
      [[maybe_unused]] const ssize_t n = ::write(2, kLastResort, std::strlen(kLastResort));
    }
  }
}

int TApplication::Run() {
  if (main_form_ == nullptr) return 0;
  std::unique_ptr<QSocketNotifier> notifier;
  if (SignalPipeReady()) {
    notifier = std::make_unique<QSocketNotifier>(g_signal_pipe[0], QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, [this] {
      char buffer[16];
      while (::read(g_signal_pipe[0], buffer, sizeof buffer) > 0) {
      }
      if (main_form_ != nullptr) main_form_->close();
    });
  }
  // Closing the main form ends the loop, whatever other windows are open.
  main_form_->SetClosedHandler([] { QCoreApplication::quit(); });
  main_form_->show();
  qt_.exec();
  return 0;
}

QString DetailsInWorkingFolder(const QString& cause) {
  return cause + QStringLiteral("\nWorking folder: ") +
         QDir::toNativeSeparators(QDir::currentPath());
}

std::unique_ptr<QMessageBox> StartupFailureBox(const QString& text, const QString& details) {
  auto box = std::make_unique<QMessageBox>(QMessageBox::NoIcon, QStringLiteral("Error"), text,
                                           QMessageBox::Ok);
  if (!details.isEmpty()) box->setDetailedText(details);
  return box;
}

void ShowStartupFailureBox(int& argc, char** argv, const QString& text, const QString& details) {
  try {
    std::unique_ptr<QApplication> own;
    if (QApplication::instance() == nullptr) own = std::make_unique<QApplication>(argc, argv);
    StartupFailureBox(text, details)->exec();
  } catch (const std::exception&) {
    // No box to be had (memory exhausted): the report on standard error
    // stands, and the exit code still says what happened.
  }
}

}  // namespace varno
