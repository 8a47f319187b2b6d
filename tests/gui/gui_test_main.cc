// The window tests run on Qt's offscreen platform inside one application
// object, as the program does; message boxes are recorded, never shown.
#include <gtest/gtest.h>

#include <QString>
#include <QWidget>

#include "app/application.h"
#include "tests/gui/gui_testing.h"

namespace {

// The offscreen platform warns about every window whose size hints it
// cannot pass on; that says nothing about the program.
QtMessageHandler g_default_handler = nullptr;

void QuietMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text.contains(QStringLiteral("propagateSizeHints"))) return;
  if (g_default_handler != nullptr) g_default_handler(type, context, text);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  g_default_handler = qInstallMessageHandler(QuietMessages);
  ::testing::InitGoogleTest(&argc, argv);
  varno::TApplication application(argc, argv);
  varno::TApplication::MessageBox() = [](QWidget* owner, const QString& title,
                                         const QString& text) {
    varno::testing::RecordBox({title, text, owner != nullptr});
  };
  return RUN_ALL_TESTS();
}
