// The application object: forms created with their creation handler inside,
// a failure in it reported in an owned box titled with the application
// title and the rest of the handler skipped, a failure while an event is
// handled reported the same way with the loop going on, and the message loop
// ended by closing the main form or by SIGTERM, SIGINT or SIGHUP.
#include "window/application.h"

#include <QDir>
#include <QEvent>
#include <QMessageBox>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <new>
#include <stdexcept>

#include <gtest/gtest.h>

#include "io/file_errors.h"
#include "tests/gui/gui_testing.h"
#include "window/form.h"

namespace varno {
namespace {

// A form whose creation handler records its steps and fails when told to.
class StepForm : public TForm {
 public:
  static inline StepForm** reference = nullptr;
  static inline std::function<void()> failure;

  void BuildComponents() override {
    assigned_before_built = reference != nullptr && *reference == this;
    built = true;
  }
  void OnCreate() override {
    created_after_built = built;
    first_step = true;
    if (failure) failure();
    last_step = true;
  }

  bool built = false;
  bool assigned_before_built = false;
  bool created_after_built = false;
  bool first_step = false;
  bool last_step = false;
};

std::unique_ptr<StepForm> Create(std::function<void()> failure = nullptr) {
  StepForm* form = nullptr;
  StepForm::reference = &form;
  StepForm::failure = std::move(failure);
  Application->CreateForm(form);
  StepForm::reference = nullptr;
  return std::unique_ptr<StepForm>(form);
}

TEST(ApplicationTest, CreateFormAssignsBuildsThenRunsTheHandler) {
  testing::TakeBoxes();
  ASSERT_EQ(Application->MainForm(), nullptr) << "a test left a form behind";
  const auto first = Create();
  EXPECT_TRUE(first->assigned_before_built);
  EXPECT_TRUE(first->created_after_built);
  EXPECT_TRUE(first->last_step);
  EXPECT_FALSE(first->isVisible());
  EXPECT_EQ(Application->MainForm(), first.get());
  {
    const auto second = Create();
    EXPECT_EQ(Application->MainForm(), first.get());  // the first stays main
  }
  EXPECT_TRUE(testing::TakeBoxes().empty());
}

// The program builds its form while the computation runs and creates it
// once the results are there, or deletes it unshown when the computation
// failed.
TEST(ApplicationTest, ABuiltFormIsCreatedOnlyByCreateBuiltForms) {
  testing::TakeBoxes();
  ASSERT_EQ(Application->MainForm(), nullptr) << "a test left a form behind";
  StepForm* kept = nullptr;
  StepForm* deleted = nullptr;
  StepForm::reference = &kept;
  Application->BuildForm(kept);
  StepForm::reference = nullptr;
  const std::unique_ptr<StepForm> owner(kept);
  Application->BuildForm(deleted);
  EXPECT_TRUE(kept->assigned_before_built);
  EXPECT_TRUE(kept->built);
  EXPECT_FALSE(kept->first_step);
  EXPECT_EQ(Application->MainForm(), kept);
  delete deleted;  // passed over, not touched

  Application->CreateBuiltForms();
  EXPECT_TRUE(kept->created_after_built);
  EXPECT_TRUE(kept->last_step);
  EXPECT_FALSE(kept->isVisible());
  kept->first_step = false;
  Application->CreateBuiltForms();  // each form's handler runs once
  EXPECT_FALSE(kept->first_step);
  EXPECT_TRUE(testing::TakeBoxes().empty());
}

TEST(ApplicationTest, AFailureInTheHandlerIsReportedAndTheRestSkipped) {
  struct Case {
    std::function<void()> failure;
    const char* text;
  };
  const Case cases[] = {
      {[] { throw EInOutError(5); }, "File access denied."},
      {[] { throw EInOutError(32); }, "I/O error 32."},
      {[] { throw EInOutError(112); }, "I/O error 112."},
      {[] { throw std::bad_alloc(); }, "Out of memory."},
      {[] { throw std::runtime_error("Already ends."); }, "Already ends."},
      {[] { throw std::runtime_error("Ends in a blank "); }, "Ends in a blank "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    testing::TakeBoxes();
    const auto form = Create(c.failure);
    EXPECT_TRUE(form->first_step);
    EXPECT_FALSE(form->last_step);
    const auto boxes = testing::TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "varno_gui_test");
    EXPECT_EQ(boxes[0].text, c.text);
    EXPECT_TRUE(boxes[0].owned);
    // The form exists all the same and is the main form.
    EXPECT_EQ(Application->MainForm(), form.get());
  }
}

// Runs the message loop with `trigger` fired once the main form is shown;
// returns Run's result, or -1 when the loop did not end by itself.
int RunUntil(StepForm* form, std::function<void()> trigger) {
  bool stuck = false;
  QTimer::singleShot(100, form, [form, trigger] {
    EXPECT_TRUE(form->isVisible());
    trigger();
  });
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [&stuck] {
    stuck = true;
    QCoreApplication::quit();
  });
  watchdog.start(20000);
  const int code = Application->Run();
  return stuck ? -1 : code;
}

TEST(ApplicationTest, ClosingTheMainFormEndsTheLoopWithZero) {
  const auto form = Create();
  ASSERT_EQ(Application->MainForm(), form.get());
  // Another window open does not keep the program alive.
  QWidget other;
  other.show();
  EXPECT_EQ(RunUntil(form.get(), [&] { form->close(); }), 0);
  EXPECT_FALSE(form->isVisible());
}

TEST(ApplicationTest, SignalsCloseTheMainForm) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    const auto form = Create();
    ASSERT_EQ(Application->MainForm(), form.get());
    EXPECT_EQ(RunUntil(form.get(), [signal] { std::raise(signal); }), 0);
    EXPECT_FALSE(form->isVisible());
  }
}

TEST(ApplicationTest, TheCloseSignalHandlerLeavesErrnoAsItWas) {
  const auto form = Create();
  int changed_to = 0;
  EXPECT_EQ(RunUntil(form.get(),
                     [&changed_to] {
                       // More signals than the pipe carrying them holds: once
                       // it is full the handler's write fails (EAGAIN), and
                       // the interrupted code must still see its own errno.
                       for (int k = 0; k < (1 << 17) && changed_to == 0; ++k) {
                         errno = EDOM;
                         std::raise(SIGHUP);
                         if (errno != EDOM) changed_to = errno;
                       }
                     }),
            0);
  EXPECT_EQ(changed_to, 0) << std::strerror(changed_to);
  EXPECT_FALSE(form->isVisible());
}

// An object whose event handler fails the way a file or memory failure would.
class FailingObject : public QObject {
 public:
  static inline const QEvent::Type kFail = static_cast<QEvent::Type>(QEvent::registerEventType());

 protected:
  bool event(QEvent* event) override {
    if (event->type() == kFail) throw EInOutError(32);
    return QObject::event(event);
  }
};

TEST(ApplicationTest, AFailureWhileHandlingAnEventIsReportedAndTheLoopGoesOn) {
  const auto form = Create();
  testing::TakeBoxes();
  FailingObject failing;
  bool went_on = false;
  EXPECT_EQ(RunUntil(form.get(),
                     [&] {
                       QCoreApplication::postEvent(&failing, new QEvent(FailingObject::kFail));
                       // Still in the loop after the failure: the next event comes.
                       QTimer::singleShot(0, [&] {
                         went_on = true;
                         form->close();
                       });
                     }),
            0);
  EXPECT_TRUE(went_on);
  const auto boxes = testing::TakeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, Application->Title());
  EXPECT_EQ(boxes[0].text, QStringLiteral("I/O error 32."));
  EXPECT_TRUE(boxes[0].owned);
}

TEST(ApplicationTest, TheStartupFailureBoxKeepsItsTextAndGivesTheCauseAsDetails) {
  const auto box = StartupFailureBox(QStringLiteral("Runtime error 217 at 0000B140"),
                                     QStringLiteral("Inputm.txt:3: field 2: 'abc' is not a valid "
                                                    "floating point value"));
  EXPECT_EQ(box->windowTitle(), QStringLiteral("Error"));
  EXPECT_EQ(box->text(), QStringLiteral("Runtime error 217 at 0000B140"));
  EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
  EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
  EXPECT_EQ(box->parentWidget(), nullptr);
  EXPECT_EQ(box->detailedText(),
            QStringLiteral("Inputm.txt:3: field 2: 'abc' is not a valid floating point value"));
  // Details are only there when there are any.
  EXPECT_TRUE(StartupFailureBox(QStringLiteral("x"), QString())->detailedText().isEmpty());
  EXPECT_EQ(DetailsInWorkingFolder(QStringLiteral("Outputm.txt: File access denied.")),
            QStringLiteral("Outputm.txt: File access denied.\nWorking folder: ") +
                QDir::toNativeSeparators(QDir::currentPath()));
}

TEST(ApplicationTest, RunWithoutAMainFormReturnsAtOnce) {
  ASSERT_EQ(Application->MainForm(), nullptr);
  EXPECT_EQ(Application->Run(), 0);
}

}  // namespace
}  // namespace varno
