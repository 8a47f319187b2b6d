// The application object: initialisation, the main-form flag, form
// creation with the form's creation handler inside it, the message loop, and
// the reporting of failures in a box titled with the application title.
#ifndef VARNO_WINDOW_APPLICATION_H_
#define VARNO_WINDOW_APPLICATION_H_

#include <QApplication>
#include <QPointer>
#include <QString>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QMessageBox;
class QWidget;

namespace varno {

class TForm;

class TApplication {
 public:
  TApplication(int& argc, char** argv);
  // Destroys the forms it created that still exist.
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  void Initialize();
  bool MainFormOnTaskBar = false;

  // Makes a form from `args` (what its constructor takes), assigns
  // `reference` to it, builds the form's components, runs its creation
  // handler (a failure in it is reported, not passed on) and makes the first
  // form created the main form. The application owns the form; deleting it
  // earlier is allowed.
  template <class FormClass, class... Args>
  void CreateForm(FormClass*& reference, Args&&... args) {
    BuildForm(reference, std::forward<Args>(args)...);
    CreateBuiltForms();
  }

  // CreateForm in two steps, so that a form can be built while what its
  // creation handler reads is still being computed: BuildForm makes the
  // form, assigns `reference`, builds its components and makes the first
  // form the main form; CreateBuiltForms then runs the creation handler of
  // every form built and not yet created (one deleted meanwhile is passed
  // over), in the order built.
  template <class FormClass, class... Args>
  void BuildForm(FormClass*& reference, Args&&... args) {
    auto* form = new FormClass(std::forward<Args>(args)...);
    reference = form;
    AdoptForm(form);
  }
  void CreateBuiltForms();

  // Shows the main form and processes messages until it is closed (by its
  // close button, system menu or keyboard; SIGTERM, SIGINT and SIGHUP close
  // it the same way). Returns 0.
  int Run();

  QString Title() const { return title_; }
  TForm* MainForm() const { return main_form_; }

  // Reports a failure: a box owned by the application's window, the
  // application title as its title, the stop icon, one OK button, and the
  // message with a full stop appended by the usual rule; the same text goes
  // to standard error. `details`, when given, is behind the box's "Show
  // Details..." button (where the failure happened: the file, its folder).
  // Raises nothing: when the box itself cannot be built (memory exhausted)
  // the line on standard error is the report. Before the box of a memory
  // failure the application's reserve is given back.
  void ShowException(const std::exception& e, const QString& details = {});

  // Where message boxes go; tests replace it so nothing blocks on a box.
  // `details` is empty for a box without them.
  using MessageBoxFunction = std::function<void(QWidget* owner, const QString& title,
                                                const QString& text, const QString& details)>;
  static MessageBoxFunction& MessageBox();

  // The application's own window, never shown: owner of its message boxes.
  QWidget* Handle();

 private:
  void AdoptForm(TForm* form);
  // Above the C library's largest threshold for mapping a block of its own
  // (32 MiB), so that giving it back always returns the address space.
  static constexpr std::size_t kReserveBytes = std::size_t{40} << 20;

  // Qt's application object, which hands a failure raised while an event is
  // handled to ShowException; the loop then goes on.
  class ReportingApplication : public QApplication {
   public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
  };

  ReportingApplication qt_;
  QString title_;
  QPointer<TForm> main_form_;
  std::vector<QPointer<TForm>> forms_;
  std::vector<QPointer<TForm>> built_;  // built, creation handler not yet run
  std::unique_ptr<QWidget> hidden_window_;
  // Memory set aside at the start and given back just before the box of the
  // first memory failure is built: the toolkit cannot build a box, nor draw
  // the window after it, without memory of its own. Not taken again: what
  // it frees is left to the window.
  std::unique_ptr<char[]> reserve_;
};

// The application object of the running program (null before main creates it).
extern TApplication* Application;

// A failure's details: its located cause ("Outputm.txt: File access
// denied."), then a line naming the working folder, where the two files are.
QString DetailsInWorkingFolder(const QString& cause);

// The start-up failure box: title "Error", no icon, one OK button, no owner,
// `text` ("Runtime error 217 at ..."), and `details` (the cause, located)
// behind its "Show Details..." button.
// REQUIRES: a Qt application exists.
std::unique_ptr<QMessageBox> StartupFailureBox(const QString& text, const QString& details);

// Shows StartupFailureBox until it is closed. Creates a Qt application for
// it when none exists. Raises nothing: without memory for a box there is
// none.
void ShowStartupFailureBox(int& argc, char** argv, const QString& text, const QString& details);

}  // namespace varno

#endif  // VARNO_WINDOW_APPLICATION_H_
