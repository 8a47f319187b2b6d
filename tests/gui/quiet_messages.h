// Qt's offscreen platform warns about every window whose size hints it
// cannot pass on; that says nothing about the program, so the window tests
// and benchmarks drop those warnings and pass every other message on.
#ifndef VARNO_TESTS_GUI_QUIET_MESSAGES_H_
#define VARNO_TESTS_GUI_QUIET_MESSAGES_H_

#include <QString>
#include <QtGlobal>

namespace varno::testing {

inline QtMessageHandler& DefaultMessageHandler() {
  static QtMessageHandler handler = nullptr;
  return handler;
}

inline void QuietOffscreenMessages(QtMsgType type, const QMessageLogContext& context,
                                   const QString& text) {
  if (text.contains(QStringLiteral("propagateSizeHints"))) return;
  if (DefaultMessageHandler() != nullptr) DefaultMessageHandler()(type, context, text);
}

// Selects the offscreen platform and installs the filter; call before the
// application object is made.
inline void UseQuietOffscreenPlatform() {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  DefaultMessageHandler() = qInstallMessageHandler(QuietOffscreenMessages);
}

}  // namespace varno::testing

#endif  // VARNO_TESTS_GUI_QUIET_MESSAGES_H_
