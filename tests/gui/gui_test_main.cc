// The window tests run on Qt's offscreen platform inside one application
// object, as the program does; message boxes are recorded, never shown.
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include "tests/gui/gui_testing.h"
#include "tests/gui/quiet_messages.h"
#include "window/application.h"

int main(int argc, char** argv) {
  varno::testing::UseQuietOffscreenPlatform();
  ::testing::InitGoogleTest(&argc, argv);
  varno::TApplication application(argc, argv);
  varno::TApplication::MessageBox() = [](QWidget* owner, const QString& title, const QString& text,
                                         const QString& details) {
    varno::testing::RecordBox({title, text, owner != nullptr, details});
  };
  return RUN_ALL_TESTS();
}
