// The short list of the window's keys and mouse gestures that F1 opens: a
// non-modal dialog titled "Keys", a two-column table (key or gesture, what
// it does), deleted when closed.
#ifndef VARNO_WINDOW_KEYS_DIALOG_H_
#define VARNO_WINDOW_KEYS_DIALOG_H_

#include <QDialog>
#include <QString>
#include <utility>
#include <vector>

QT_BEGIN_NAMESPACE
class QTableWidget;
QT_END_NAMESPACE

namespace varno {

// The rows of the list: what to press or do, and what it does.
const std::vector<std::pair<QString, QString>>& KeyList();

class KeysDialog : public QDialog {
 public:
  explicit KeysDialog(QWidget* parent);
  QTableWidget* Table() const { return table_; }

 private:
  QTableWidget* table_;
};

}  // namespace varno

#endif  // VARNO_WINDOW_KEYS_DIALOG_H_
