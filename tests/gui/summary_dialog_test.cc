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
#include "window/keys_dialog.h"
#include "window/notes_line.h"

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
    form_ = testing::BuiltForm(model_, outcome_);
    form_->FormCreate(form_.get());
    testing::ShowAndWait(form_.get());
  }

  SummaryDialog* Dialog() const { return dynamic_cast<SummaryDialog*>(form_->z->SummaryWindow()); }

  // The dialog opened after the program read `climate`, with its notes:
  // the summary is worked out when first asked for.
  SummaryDialog* OpenedAfterReading(const std::string& climate) {
    ModelState read;
    ReadClimateBuffer(climate.data(), climate.size(), DecimalSeparator::FullStop(),
                      read.Temperature, read.RelHumidity, read.HourCount, {}, &outcome_.notes);
    form_->z->OpenSummary();
    return Dialog();
  }
  // What the dialog's Copy button puts on the clipboard; empty without one.
  static QString Copied(SummaryDialog* dialog) {
    QApplication::clipboard()->clear();
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
      if (button->text() == "Copy") button->click();
    }
    return QApplication::clipboard()->text();
  }

  testing::TempDir dir_;
  testing::ScopedWorkingDirectory cwd_{dir_.path()};
  testing::ScopedLocale english_{QLocale(QLocale::English, QLocale::UnitedStates)};
  ModelState model_;
  ComputationResult outcome_;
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
  SummaryDialog* dialog = OpenedAfterReading("a\t20\t85\t\nb\t20\t0.5\t\n");
  ASSERT_NE(dialog, nullptr);
  const auto* notes = dialog->findChild<QLabel*>("notes");
  ASSERT_NE(notes, nullptr);
  EXPECT_EQ(notes->text(), "Inputm.txt:1: warning: humidity 85 is above 1 and is taken as 1");
  const QString text = Copied(dialog);
  const QStringList lines = text.split('\n');
  // The summary's header and six classes, an empty line, the periods'
  // header and a row per period (one of "–" for the class without any),
  // the note, and after the last line end.
  ASSERT_EQ(lines.size(), 17);
  EXPECT_EQ(lines[0],
            "Class\tPeak m\tPeak at hour\tFirst hour m \u2265 1\tHours m \u2265 1\tShare of the "
            "record\tm at the last hour");
  EXPECT_EQ(lines[1], "1 day\t1.000\t3\t3\t1\t25.0 %\t0.750");
  EXPECT_EQ(lines[7], "");
  EXPECT_EQ(lines[8], "Class\tStart hour\tEnd hour\tHours\tPeak m\tOpen");
  EXPECT_EQ(lines[9], "1 day\t3\t3\t1\t1.000\tno");
  EXPECT_EQ(lines[10], "1 week\t2\t4\t3\t2.000\tyes");
  EXPECT_EQ(lines[11], "2 weeks\t\u2013\t\u2013\t\u2013\t\u2013\t\u2013");
  EXPECT_EQ(lines[12], "4 weeks\t1\t4\t4\t1.000\tyes");
  EXPECT_EQ(lines[15], "Inputm.txt:1: warning: humidity 85 is above 1 and is taken as 1");
  EXPECT_EQ(lines[16], "");
}

// A note's count follows the language on screen and is plain when copied.
TEST_F(SummaryDialogTest, TheNotesCountIsGroupedOnScreenAndPlainWhenCopied) {
  const testing::ScopedLocale german{QLocale(QLocale::German, QLocale::Germany)};
  std::string climate;
  for (int i = 0; i < 1235; ++i) climate += "a\t20\t85\t\n";
  SummaryDialog* dialog = OpenedAfterReading(climate);
  ASSERT_NE(dialog, nullptr);
  const auto* notes = dialog->findChild<QLabel*>("notes");
  ASSERT_NE(notes, nullptr);
  const QString note =
      "Inputm.txt:1: warning: humidity 85 is above 1 and is taken as 1 (%1 more lines like it)";
  EXPECT_EQ(notes->text(), note.arg("1.234"));
  const QString text = Copied(dialog);
  EXPECT_TRUE(text.endsWith(note.arg("1234") + "\n")) << text.toStdString();
}

TEST(SummaryDialogPlainTest, CopiedAndExportedNumbersArePlainWhateverTheLanguage) {
  // 5000 hours: class 1 at 1.5 from hour 1001 on, the others at 0.25.
  testing::TempDir dir;
  testing::ScopedWorkingDirectory cwd(dir.path());
  testing::ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
  ModelState model;
  testing::SetModel(model, 5000,
                    [](int hour, int column) { return column == 1 && hour > 1000 ? 1.5f : 0.25f; });
  const auto form = testing::BuiltForm(model);
  form->FormCreate(form.get());
  form->z->OpenSummary();
  auto* dialog = dynamic_cast<SummaryDialog*>(form->z->SummaryWindow());
  ASSERT_NE(dialog, nullptr);
  // On screen: German grouping and decimal comma.
  EXPECT_EQ(Row(dialog->Table(), 0),
            (QStringList{"1 day", "1,500", "1.001", "1.001", "4.000", "80,0 %", "1,500"}));
  EXPECT_EQ(Row(dialog->PeriodsTable(), 0),
            (QStringList{"1 day", "1.001", "5.000", "4.000", "1,500", "yes"}));
  // Copied and exported: plain.
  dialog->Copy();
  const QStringList lines = QApplication::clipboard()->text().split('\n');
  ASSERT_GT(lines.size(), 9);
  EXPECT_EQ(lines[1], "1 day\t1.500\t1001\t1001\t4000\t80.0 %\t1.500");
  EXPECT_EQ(lines[9], "1 day\t1001\t5000\t4000\t1.500\tyes");
  QString error;
  ASSERT_TRUE(dialog->ExportCsv(dir.File("summary.csv").c_str(), &error)) << error.toStdString();
  const std::string csv = testing::ReadFile(dir.File("summary.csv"));
  EXPECT_NE(csv.find("\r\n1 day,1.500,1001,1001,4000,80.0 %,1.500\r\n"), std::string::npos) << csv;
  EXPECT_NE(csv.find("\r\n\r\nClass,Start hour,End hour,Hours,Peak m,Open\r\n1 day,1001,5000,"
                     "4000,1.500,yes\r\n"),
            std::string::npos)
      << csv;
  dialog->close();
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

TEST(NotesLineTest, UnderTheChartWithTheCountAndReachedByTab) {
  testing::TempDir dir;
  testing::ScopedWorkingDirectory cwd(dir.path());
  testing::ScopedLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
  // Two kinds of notes: a humidity in percent, a temperature below -100.
  const std::string climate = "a\t20\t85\t\nb\t-150\t0.5\t\nc\t20\t90\t\n";
  ModelState read;
  ComputationResult outcome;
  ReadClimateBuffer(climate.data(), climate.size(), DecimalSeparator::FullStop(), read.Temperature,
                    read.RelHumidity, read.HourCount, {}, &outcome.notes);
  ModelState model;
  testing::SetModel(model, 3, [](int, int) { return 0.5f; });
  const auto form = testing::BuiltForm(model, outcome);
  form->FormCreate(form.get());
  testing::ShowAndWait(form.get());
  ASSERT_NE(form->Notes, nullptr);
  EXPECT_TRUE(form->Notes->isVisible());
  EXPECT_EQ(form->Notes->text(), "2 input notes \u2014 Summary (Ctrl+I)");
  EXPECT_GE(form->Notes->geometry().top(), form->z->geometry().bottom());
  // Tab from the chart reaches it; Space opens the summary.
  form->activateWindow();
  form->z->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), form->Notes);
  QTest::keyClick(form->Notes, Qt::Key_Space);
  EXPECT_NE(form->z->SummaryWindow(), nullptr);
  EXPECT_EQ(NotesLine::Text(1), "1 input note \u2014 Summary (Ctrl+I)");
}

TEST_F(SummaryDialogTest, NoNotesNoLine) { EXPECT_FALSE(form_->Notes->isVisible()); }

TEST_F(SummaryDialogTest, F1OpensTheListOfKeysOnce) {
  form_->activateWindow();
  ASSERT_EQ(form_->KeysWindow(), nullptr);
  QTest::keyClick(form_->z, Qt::Key_F1);
  auto* keys = dynamic_cast<KeysDialog*>(form_->KeysWindow());
  ASSERT_NE(keys, nullptr);
  EXPECT_EQ(keys->windowTitle(), "Keys");
  EXPECT_TRUE(keys->isVisible());
  EXPECT_EQ(keys->Table()->rowCount(), static_cast<int>(KeyList().size()));
  // Every key the chart answers is listed.
  QStringList listed;
  for (int r = 0; r < keys->Table()->rowCount(); ++r) listed << keys->Table()->item(r, 0)->text();
  for (const char* key : {"Ctrl+I", "Ctrl+E", "Ctrl+S", "Backspace", "Home", "F1", "Tab"}) {
    EXPECT_TRUE(listed.contains(QString::fromLatin1(key))) << key;
  }
  QTest::keyClick(form_->z, Qt::Key_F1);
  EXPECT_EQ(form_->KeysWindow(), keys);
  keys->close();
}

}  // namespace
}  // namespace varno
