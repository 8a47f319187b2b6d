// A form: a top-level window whose components are built before its creation
// handler runs, and which is shown only after that handler returns.
#ifndef VARNO_WINDOW_FORM_H_
#define VARNO_WINDOW_FORM_H_

#include <QCloseEvent>
#include <QString>
#include <QWidget>
#include <exception>
#include <functional>

namespace varno {

class TForm : public QWidget {
 public:
  TForm() = default;

  // Builds the window and its components (what a form resource would hold).
  virtual void BuildComponents() {}
  // The creation handler; runs after BuildComponents, before showing.
  virtual void OnCreate() {}
  // What the report of `failure`, raised by OnCreate, gives as its details
  // (the file it happened to, say); empty: none.
  virtual QString FailureDetails(const std::exception& /*failure*/) const { return {}; }

  QString Caption() const { return windowTitle(); }
  void SetCaption(const QString& caption) { setWindowTitle(caption); }

  // Called after the form has been closed, by whatever means; the
  // application uses it to end the message loop when its main form closes.
  void SetClosedHandler(std::function<void()> handler) { closed_ = std::move(handler); }

 protected:
  void closeEvent(QCloseEvent* event) override {
    QWidget::closeEvent(event);
    if (event->isAccepted() && closed_) closed_();
  }

 private:
  std::function<void()> closed_;
};

}  // namespace varno

#endif  // VARNO_WINDOW_FORM_H_
