// A form: a top-level window whose components are built before its creation
// handler runs, and which is shown only after that handler returns.
#ifndef VARNO_APP_FORM_H_
#define VARNO_APP_FORM_H_

#include <QString>
#include <QWidget>

namespace varno {

class TForm : public QWidget {
 public:
  TForm() = default;

  // Builds the window and its components (what a form resource would hold).
  virtual void BuildComponents() {}
  // The creation handler; runs after BuildComponents, before showing.
  virtual void OnCreate() {}

  QString Caption() const { return windowTitle(); }
  void SetCaption(const QString& caption) { setWindowTitle(caption); }
};

}  // namespace varno

#endif  // VARNO_APP_FORM_H_
