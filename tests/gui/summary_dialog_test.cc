// The summary per class in the window: Ctrl+I and the menu open the
// "Summary" dialog with the classes' exact figures and the notes on the
// input, its Copy button puts them on the clipboard as tab-separated text,
// and the pointer on a legend entry shows that class's line.
#include "window/summary_dialog.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolTip>
#include <string>

#include <gtest/gtest.h>

#include "io/climate_buffer.h"
#include "io/input_notes.h"
#include "model/model_state.h"
#include "tests/gui/gui_testing.h"
#include "tests/testing/test_support.h"
#include "window/chart.h"
#include "window/form1.h"

namespace varno {
namespace {

// Hour by hour: class 1 reaches 1 at hour 3 and falls back; class 2 rises
// to 2 at the last hour; the other classes stay at 0.25 c.
float Model(int hour, int column) {
  if (column == 1) {
    const float m[] = {0.0f, 0.5f, 1.0f, 0.75f};
    return m[hour - 1];
  }
  if (column == 2) return 0.5f * static_cast<float>(hour);
  return 0.25f * static_cast<float>(column);
}

class SummaryDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::SetModel(model_, 4, Model);
    form_ = testing::BuiltForm(model_, notes_);
    form_->FormCreate(form_.get());
    testing::ShowAndWait(form_.get());
  }

  SummaryDialog* Dialog() const { return dynamic_cast<SummaryDialog*>(form_->z->SummaryWindow()); }

  testing::TempDir dir_;
  testing::ScopedWorkingDirectory cwd_{dir_.path()};
  testing::ScopedLocale english_{QLocale(QLocale::English, QLocale::UnitedStates)};
  ModelState model_;
  InputNotes notes_;
  std::unique_ptr<TForm1> form_;
};

QStringList Row(const QTableWidget* table, int row) {
  QStringList cells;
  for (int c = 0; c < table->columnCount(); ++c) cells << table->item(row, c)->text();
  return cells;
}

TEST_F(SummaryDialogTest, CtrlIOpensItWithEachClassesFigures) {
  ASSERT_EQ(form_->z->SummaryWindow(), nullptr);
  QTest::keyClick(form_->z, Qt::Key_I, Qt::ControlModifier);
  SummaryDialog* dialog = Dialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowTitle(), "Summary");
  EXPECT_TRUE(dialog->isVisible());
  const QTableWidget* table = dialog->Table();
  ASSERT_EQ(table->rowCount(), 6);
  EXPECT_EQ(Row(table, 0), (QStringList{"1 day", "1.000", "3", "3", "1", "25.0 %", "0.750"}));
  EXPECT_EQ(Row(table, 1), (QStringList{"1 week", "2.000", "4", "2", "3", "75.0 %", "2.000"}));
  EXPECT_EQ(Row(table, 2), (QStringList{"2 weeks", "0.750", "1", "\u2013", "0", "0.0 %", "0.750"}));
  EXPECT_EQ(table->horizontalHeaderItem(3)->text(), "First hour m \u2265 1");
  // No notes on this input.
  EXPECT_EQ(dialog->findChild<QLabel*>("notes"), nullptr);

  // Asked again, the same dialog comes forward.
  QTest::keyClick(form_->z, Qt::Key_I, Qt::ControlModifier);
  EXPECT_EQ(Dialog(), dialog);
}

TEST_F(SummaryDialogTest, CopyPutsTabSeparatedTextWithTheNotes) {
  const std::string climate = "a\t20\t85\t\nb\t20\t0.5\t\n";
  ModelState read;
  ReadClimateBuffer(climate.data(), climate.size(), DecimalSeparator::FullStop(), read.Temperature,
                    read.RelHumidity, read.HourCount, {}, &notes_);
  // The summary is worked out when first asked for: the notes are there.
  form_->z->OpenSummary();
  SummaryDialog* dialog = Dialog();
  ASSERT_NE(dialog, nullptr);
  const auto* notes = dialog->findChild<QLabel*>("notes");
  ASSERT_NE(notes, nullptr);
  EXPECT_EQ(notes->text(), "Inputm.txt:1: warning: humidity 85 is above 1 and is taken as 1");
  QApplication::clipboard()->clear();
  QPushButton* copy = nullptr;
  for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
    if (button->text() == "Copy") copy = button;
  }
  ASSERT_NE(copy, nullptr);
  copy->click();
  const QString text = QApplication::clipboard()->text();
  const QStringList lines = text.split('\n');
  ASSERT_EQ(lines.size(), 9);  // header, six classes, the note, and after the last line end
  EXPECT_EQ(lines[0],
            "Class\tPeak m\tPeak at hour\tFirst hour m \u2265 1\tHours m \u2265 1\tShare of the "
            "record\tm at the last hour");
  EXPECT_EQ(lines[1], "1 day\t1.000\t3\t3\t1\t25.0 %\t0.750");
  EXPECT_EQ(lines[7], "Inputm.txt:1: warning: humidity 85 is above 1 and is taken as 1");
  EXPECT_EQ(lines[8], "");
}

TEST_F(SummaryDialogTest, TheMenuItemOpensIt) {
  TChart* z = form_->z;
  QTest::keyClick(z, Qt::Key_Menu);
  QMenu* menu = z->ContextMenu();
  ASSERT_NE(menu, nullptr);
  QAction* item = nullptr;
  for (QAction* action : menu->actions()) {
    if (action->text() == "Summary\u2026") item = action;
  }
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
  item->trigger();
  menu->close();
  EXPECT_NE(Dialog(), nullptr);
}

TEST_F(SummaryDialogTest, ALegendEntryShowsItsClassesLine) {
  TChart* z = form_->z;
  EXPECT_EQ(z->LegendTip(form_->Series2),
            "1 week: peak m 2.000 at hour 4; m \u2265 1 from hour 2 on, for 3 hours (75.0 %); "
            "m 2.000 at the last hour");
  EXPECT_EQ(z->LegendTip(form_->Series7), "");
  const QRectF entry = z->LegendEntryRect(form_->Series1);
  ASSERT_FALSE(entry.isEmpty());
  const QPoint at = z->mapFromScene(z->chart()->mapToScene(entry.center()));
  QHelpEvent help(QEvent::ToolTip, at, z->viewport()->mapToGlobal(at));
  QApplication::sendEvent(z->viewport(), &help);
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(),
            "1 day: peak m 1.000 at hour 3; m \u2265 1 from hour 3 on, for 1 hour (25.0 %); "
            "m 0.750 at the last hour");
  QToolTip::hideText();
}

}  // namespace
}  // namespace varno
