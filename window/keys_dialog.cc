/*
 * Builds the Keys dialog. It holds a read-only table with one row per KeyList entry, in that
 * entry's order, with a Close button below it. The dialog deletes itself once it is closed, so any
 * pointer kept to it must be a guarded one.
 */
#include "window/keys_dialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace varno {

const std::vector<std::pair<QString, QString>>& KeyList() {
  // A function-local static is built once, on the first call, and that start-up is thread-safe in
  // C++; the reference returned stays valid until the program ends.
  static const std::vector<std::pair<QString, QString>> keys = {
      {QStringLiteral("Pointer on the plot"), QStringLiteral("Read the hour and each class's m")},
      {QStringLiteral("Left drag right and down"), QStringLiteral("Zoom into the rectangle")},
      {QStringLiteral("Left drag to the left"), QStringLiteral("Show everything")},
      {QStringLiteral("Right drag, Shift+wheel"), QStringLiteral("Move the view")},
      {QStringLiteral("Wheel"), QStringLiteral("Zoom the time axis at the pointer")},
      {QStringLiteral("Click on a legend entry"), QStringLiteral("Hide or show that class")},
      {QStringLiteral("Right click, Menu"), QStringLiteral("Open the menu")},
      {QStringLiteral(", and ."), QStringLiteral("Move the read-out's cursor one hour")},
      {QStringLiteral("Page Up, Page Down"),
       QStringLiteral("Move the cursor by the hours in view")},
      {QStringLiteral("Arrow keys"), QStringLiteral("Move the view")},
      {QStringLiteral("+ and -"), QStringLiteral("Zoom the time axis in or out")},
      {QStringLiteral("F"), QStringLiteral("Fit m to the hours in view")},
      {QStringLiteral("Backspace"), QStringLiteral("Step back one zoom")},
      {QStringLiteral("Home"), QStringLiteral("Show everything")},
      {QStringLiteral("Escape"),
       QStringLiteral("Cancel a drag, hide the cursor, or show everything")},
      {QStringLiteral("Ctrl+C"), QStringLiteral("Copy the chart as an image")},
      {QStringLiteral("Ctrl+S"), QStringLiteral("Save the chart as PNG, SVG or PDF")},
      {QStringLiteral("Ctrl+I"), QStringLiteral("Open the summary")},
      {QStringLiteral("Ctrl+E"), QStringLiteral("Export the data as CSV")},
      {QStringLiteral("Tab"), QStringLiteral("Reach the line of input notes, when shown")},
      {QStringLiteral("Ctrl+W"), QStringLiteral("Close the window")},
      {QStringLiteral("F1"), QStringLiteral("This list")},
  };
  return keys;
}

KeysDialog::KeysDialog(QWidget* parent) : QDialog(parent), table_(new QTableWidget(this)) {
  // Closing deletes the dialog, and the table and buttons go with it as its children.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Keys"));
  auto* layout = new QVBoxLayout(this);
  const auto& keys = KeyList();
  table_->setColumnCount(2);
  // The row count follows the list, so a new entry in KeyList needs no change here.
  table_->setRowCount(static_cast<int>(keys.size()));
  table_->setHorizontalHeaderLabels({QStringLiteral("Key or gesture"), QStringLiteral("Does")});
  table_->verticalHeader()->setVisible(false);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (int r = 0; r < static_cast<int>(keys.size()); ++r) {
    // The table takes ownership of each item, so none of them is deleted here.
    table_->setItem(r, 0, new QTableWidgetItem(keys[static_cast<std::size_t>(r)].first));
    table_->setItem(r, 1, new QTableWidgetItem(keys[static_cast<std::size_t>(r)].second));
  }
  table_->resizeColumnsToContents();
  // Sizing the columns to their text first, then stretching the last one, makes the descriptions
  // fill whatever width is left over.
  table_->horizontalHeader()->setStretchLastSection(true);
  // With this setting the dialog's size hint follows the table's contents, so the dialog opens
  // large enough to show every row.
  table_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  layout->addWidget(table_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  // The Close button emits rejected; reject then closes the dialog, which also deletes it.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

}  // namespace varno
