// Reading the chart without a mouse and taking its data away, on the
// offscreen platform: the read-out's cursor under the keys, the time stamps
// it shows, fitting m to the hours in view, Ctrl+W, what assistive
// technology is told, and the exported CSV's bytes.
#include <fcntl.h>
#include <sys/stat.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QChart>
#include <QDir>
#include <QFile>
#include <QLineSeries>
#include <QTest>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "io/climate_reader.h"
#include "io/file_format.h"
#include "tests/gui/gui_testing.h"
#include "tests/testing/test_support.h"
#include "window/chart.h"
#include "window/data_export.h"
#include "window/form1.h"

namespace varno {
namespace {

using testing::ShownForm;

void Key(TChart* z, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
  QTest::keyClick(z, key, modifiers);
  QCoreApplication::processEvents();
}

double CursorPixel(const TForm1& form, double hour) {
  return form.z->chart()->mapToPosition(QPointF(hour, 0), form.Series1->Shown()).x();
}

QString StampOf(int hour) {
  return QStringLiteral("2001-01-01 %1:00").arg(hour, 2, 10, QChar('0'));
}

// Values exact in single precision, distinct per hour and class.
double Exact(int hour, int column) { return hour * 0.25 + column * 0.001953125; }

TEST(ChartKeysTest, CommaAndPeriodMoveTheCursorHourByHourWithoutThePointer) {
  const auto form = ShownForm(300, Exact);
  TChart* z = form->z;
  z->SetHourStamps([](int hour) { return std::optional<QString>(StampOf(hour)); });
  ASSERT_FALSE(z->ReadoutVisible());

  Key(z, Qt::Key_Period);  // the first key shows the cursor, mid-view
  ASSERT_TRUE(z->ReadoutVisible());
  const double start = z->ReadoutCursorHour().value();
  EXPECT_NEAR(start, (z->BottomAxis().Minimum() + z->BottomAxis().Maximum()) / 2, 0.5);

  Key(z, Qt::Key_Period);
  Key(z, Qt::Key_Period);
  Key(z, Qt::Key_Comma);
  const int hour = static_cast<int>(start) + 1;
  EXPECT_EQ(z->ReadoutCursorHour(), hour);
  const QString head = QStringLiteral("Hour %1\n%2\n1 day\t%3\n1 week\t")
                           .arg(hour)
                           .arg(StampOf(hour))
                           .arg(QLocale().toString(Exact(hour, 1), 'f', 3));
  EXPECT_TRUE(z->ReadoutText().startsWith(head)) << z->ReadoutText().toStdString();
  EXPECT_NEAR(z->ReadoutCursorX(), CursorPixel(*form, hour), 0.5);

  // Zoomed elsewhere, the cursor comes into view rather than stay outside.
  z->ZoomTime(0.1, 280);
  ASSERT_TRUE(z->Zoomed());
  ASSERT_LT(hour, z->BottomAxis().Minimum());
  EXPECT_EQ(z->ReadoutCursorHour(), std::ceil(z->BottomAxis().Minimum()));
  EXPECT_TRUE(z->ReadoutText().startsWith(
      QStringLiteral("Hour %1\n").arg(std::ceil(z->BottomAxis().Minimum()))));

  // Escape hides the cursor first and leaves the view; the next one resets.
  Key(z, Qt::Key_Escape);
  EXPECT_FALSE(z->ReadoutVisible());
  EXPECT_TRUE(z->Zoomed());
  Key(z, Qt::Key_Escape);
  EXPECT_FALSE(z->Zoomed());
}

TEST(ChartKeysTest, CursorNamesOneHourAndStaysInTheDataAndInView) {
  // Far more hours than pixel columns: the pointer names a column's hours,
  // the keys one hour.
  const auto form = ShownForm(100000, Exact);
  TChart* z = form->z;
  Key(z, Qt::Key_Comma);
  EXPECT_TRUE(z->ReadoutText().startsWith(u"Hour ")) << z->ReadoutText().toStdString();
  for (int k = 0; k < 5; ++k) Key(z, Qt::Key_PageUp);  // a page is all of it
  EXPECT_EQ(z->ReadoutCursorHour(), 1);

  // Zoomed in: a page moves the cursor and the view by the hours in view,
  // and the cursor keeps its place on screen.
  z->ZoomTime(0.001, 50000);
  const double span = z->BottomAxis().Maximum() - z->BottomAxis().Minimum();
  Key(z, Qt::Key_Period);  // outside the view: it comes into view
  const double at = z->ReadoutCursorHour().value();
  EXPECT_GE(at, z->BottomAxis().Minimum());
  EXPECT_LE(at, z->BottomAxis().Maximum());
  const double x = z->ReadoutCursorX();
  const double from = z->BottomAxis().Minimum();
  Key(z, Qt::Key_PageDown);
  EXPECT_EQ(z->ReadoutCursorHour(), at + std::floor(span));
  EXPECT_DOUBLE_EQ(z->BottomAxis().Minimum(), from + std::floor(span));
  EXPECT_NEAR(z->ReadoutCursorX(), x, 0.5);
}

TEST(ChartKeysTest, PointerOverThePlotTakesTheReadoutBack) {
  const auto form = ShownForm(300, Exact);
  TChart* z = form->z;
  Key(z, Qt::Key_Period);
  ASSERT_TRUE(z->ReadoutCursorHour());
  const QPoint at(static_cast<int>(CursorPixel(*form, 40)),
                  static_cast<int>(z->chart()->plotArea().center().y()));
  QTest::mouseMove(z->viewport(), at);
  QCoreApplication::processEvents();
  EXPECT_FALSE(z->ReadoutCursorHour());
  EXPECT_TRUE(z->ReadoutText().startsWith(u"Hour 40\n")) << z->ReadoutText().toStdString();
}

TEST(ChartKeysTest, ColumnOfHoursShowsTheStampsOfBothEnds) {
  const auto form = ShownForm(100000, Exact);
  TChart* z = form->z;
  z->SetHourStamps([](int hour) {
    return hour % 2 == 0 ? std::optional<QString>(QString::number(hour)) : std::nullopt;
  });
  const QRectF plot = z->chart()->plotArea();
  // A column whose hours start and end on even hours, found by trying.
  for (int px = static_cast<int>(plot.left()) + 5; px < plot.right(); ++px) {
    QTest::mouseMove(z->viewport(), QPoint(px, static_cast<int>(plot.center().y())));
    const QStringList lines = z->ReadoutText().split(u'\n');
    ASSERT_GE(lines.size(), 2);
    const QStringList hours = lines[0].mid(6).remove(u',').split(QStringLiteral(" \u2013 "));
    ASSERT_EQ(hours.size(), 2) << lines[0].toStdString();
    const bool both_even = hours[0].toInt() % 2 == 0 && hours[1].toInt() % 2 == 0;
    if (!both_even) {
      // A missing stamp at either end leaves the line out.
      EXPECT_TRUE(lines[1].startsWith(u"1 day\t")) << lines[1].toStdString();
      continue;
    }
    EXPECT_EQ(lines[1], QString::number(hours[0].toInt()) + QStringLiteral(" \u2013 ") +
                            QString::number(hours[1].toInt()));
    return;
  }
  FAIL() << "no column from an even hour to an even hour";
}

TEST(ChartKeysTest, FFitsTheValueAxisToTheHoursInViewAndBackspaceUndoesIt) {
  const auto form = ShownForm(1000, [](int i, int c) { return i * 0.001 * c; });
  TChart* z = form->z;
  z->ZoomTime(0.1, 500);
  const double lo = z->BottomAxis().Minimum();
  const double hi = z->BottomAxis().Maximum();
  ASSERT_TRUE(z->LeftAxis().Automatic);
  Key(z, Qt::Key_F);
  // From the smallest value in view (class 1 at the first hour in view) to
  // the largest (class 6 at the last), and the 4 pixels' offset above it.
  const double smallest = std::ceil(lo) * 0.001;
  const auto fitted = [&](double largest) {
    const double m_lo = z->LeftAxis().Minimum();
    const double m_hi = z->LeftAxis().Maximum();
    const double offset = (m_hi - m_lo) * 4 / z->chart()->plotArea().height();
    EXPECT_DOUBLE_EQ(m_lo, smallest);
    EXPECT_NEAR(m_hi, largest + offset, 1e-3 * (m_hi - m_lo));
  };
  EXPECT_FALSE(z->LeftAxis().Automatic);
  fitted(std::floor(hi) * 0.006);
  // Hidden classes do not count.
  form->Series6->SetVisible(false);
  Key(z, Qt::Key_F);
  fitted(std::floor(hi) * 0.005);
  // Shift+F is the same key.
  form->Series5->SetVisible(false);
  Key(z, Qt::Key_F, Qt::ShiftModifier);
  fitted(std::floor(hi) * 0.004);
  Key(z, Qt::Key_Backspace);
  Key(z, Qt::Key_Backspace);
  Key(z, Qt::Key_Backspace);
  EXPECT_TRUE(z->LeftAxis().Automatic);
}

TEST(ChartKeysTest, CtrlWClosesTheWindow) {
  const auto form = ShownForm(10, Exact);
  ASSERT_TRUE(form->isVisible());
  Key(form->z, Qt::Key_W, Qt::ControlModifier);
  EXPECT_FALSE(form->isVisible());
}

TEST(ChartKeysTest, AssistiveTechnologyReadsTheReadoutAndEachClass) {
  const auto form = ShownForm(300, Exact);
  TChart* z = form->z;
  z->SetHourStamps([](int hour) { return std::optional<QString>(StampOf(hour)); });
  QAccessibleInterface* chart = QAccessible::queryAccessibleInterface(z);
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->role(), QAccessible::Chart);
  EXPECT_EQ(chart->text(QAccessible::Name), "Varno for prediction of mould growth");
  ASSERT_EQ(chart->childCount(), 7);  // the read-out and six legend entries
  QAccessibleInterface* readout = chart->child(0);
  EXPECT_EQ(readout->text(QAccessible::Name), "Read-out");
  EXPECT_TRUE(readout->state().invisible);
  EXPECT_EQ(readout->text(QAccessible::Value), "");

  Key(z, Qt::Key_Period);
  const int hour = static_cast<int>(z->ReadoutCursorHour().value());
  EXPECT_FALSE(readout->state().invisible);
  EXPECT_EQ(readout->text(QAccessible::Value),
            QStringLiteral("Hour %1, %2").arg(hour).arg(StampOf(hour)));
  ASSERT_NE(readout->textInterface(), nullptr);
  EXPECT_EQ(readout->textInterface()->text(0, -1), readout->text(QAccessible::Value));
  EXPECT_EQ(readout->textInterface()->characterCount(), readout->text(QAccessible::Value).size());
  const char* titles[] = {"1 day", "1 week", "2 weeks", "4 weeks", "8 weeks", "12 weeks"};
  for (int k = 1; k <= 6; ++k) {
    QAccessibleInterface* entry = chart->child(k);
    SCOPED_TRACE(titles[k - 1]);
    EXPECT_EQ(entry->role(), QAccessible::CheckBox);
    EXPECT_EQ(entry->text(QAccessible::Name), titles[k - 1]);
    EXPECT_EQ(entry->text(QAccessible::Value), QLocale().toString(Exact(hour, k), 'f', 3));
    // As text and as a number, as AT-SPI's Text and Value interfaces give it.
    ASSERT_NE(entry->textInterface(), nullptr);
    EXPECT_EQ(entry->textInterface()->text(0, entry->textInterface()->characterCount()),
              entry->text(QAccessible::Value));
    ASSERT_NE(entry->valueInterface(), nullptr);
    EXPECT_NEAR(entry->valueInterface()->currentValue().toDouble(), Exact(hour, k), 5e-4);
    EXPECT_TRUE(entry->state().checkable);
    EXPECT_TRUE(entry->state().checked);
    EXPECT_EQ(chart->indexOfChild(entry), k);
    EXPECT_EQ(entry->parent(), chart);
  }
  // Its toggle action hides a class, as a click on the entry does: then
  // unchecked, with no value at the cursor.
  QAccessibleActionInterface* action = chart->child(3)->actionInterface();
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->actionNames(), QStringList{QAccessibleActionInterface::toggleAction()});
  action->doAction(QAccessibleActionInterface::toggleAction());
  QCoreApplication::processEvents();
  EXPECT_FALSE(form->Series3->Visible());
  EXPECT_EQ(readout->actionInterface(), nullptr);
  EXPECT_FALSE(chart->child(3)->state().checked);
  EXPECT_EQ(chart->child(3)->text(QAccessible::Value), "");
  EXPECT_FALSE(chart->child(3)->valueInterface()->currentValue().isValid());
}

// The CSV of `form`'s chart, or "failed: <why>".
std::string Exported(TForm1& form, DataScope scope) {
  testing::TempDir dir;
  const QString path = QString::fromStdString(dir.File("data.csv"));
  QString error;
  if (!ExportData(*form.z, path, scope, &error)) return "failed: " + error.toStdString();
  return testing::ReadFile(path.toStdString());
}

TEST(DataExportTest, WritesTheHoursWithStampsAndFullPrecision) {
  const testing::ScopedLocale comma(QLocale(QLocale::German, QLocale::Germany));
  const auto form = ShownForm(
      3, [](int i, int c) { return static_cast<double>(static_cast<float>(i * 0.1 + c * 1e-3)); });
  form->z->SetHourStamps([](int hour) {
    return hour == 2 ? std::nullopt
                     : std::optional<QString>(QStringLiteral("1.1.2001 %1:00, \u00e9").arg(hour));
  });
  form->Series4->SetVisible(false);  // hidden classes are exported too
  EXPECT_EQ(Exported(*form, DataScope::kWholeRecord),
            "hour,time stamp,1 day,1 week,2 weeks,4 weeks,8 weeks,12 weeks\r\n"
            "1,\"1.1.2001 1:00, \xc3\xa9\",0.101,0.102,0.103,0.104,0.105,0.106\r\n"
            "2,,0.201,0.202,0.203,0.204,0.205,0.206\r\n"
            "3,\"1.1.2001 3:00, \xc3\xa9\",0.301,0.302,0.303,0.304,0.305,0.306\r\n");
}

TEST(DataExportTest, VisibleHoursOnlyWhenAskedAndThroughTheKey) {
  const auto form =
      ShownForm(1000, [](int i, int) { return static_cast<double>(static_cast<float>(i / 3.0)); });
  TChart* z = form->z;
  z->ZoomTime(0.005, 500);  // a few hours about hour 500
  const auto first = static_cast<int>(std::ceil(z->BottomAxis().Minimum()));
  const auto last = static_cast<int>(std::floor(z->BottomAxis().Maximum()));
  std::string expected = "hour,time stamp,1 day,1 week,2 weeks,4 weeks,8 weeks,12 weeks\r\n";
  for (int i = first; i <= last; ++i) {
    const std::string v = QString::number(static_cast<float>(i / 3.0), 'g', 9).toStdString();
    // Shortest round trip: as many digits as the float needs, no more.
    std::string shortest = v;
    for (int digits = 1; digits <= 9; ++digits) {
      const QString s = QString::number(static_cast<float>(i / 3.0), 'g', digits);
      if (s.toFloat() == static_cast<float>(i / 3.0)) {
        shortest = s.toStdString();
        break;
      }
    }
    std::string row = std::to_string(i) + ",";
    for (int c = 0; c < 6; ++c) row += "," + shortest;
    expected += row + "\r\n";
  }
  EXPECT_EQ(Exported(*form, DataScope::kVisibleHours), expected);

  // Ctrl+E asks, then writes; a folder that is not there is reported.
  testing::TempDir dir;
  const QString path = QString::fromStdString(dir.File("keys.csv"));
  AskDataExport() = [&](QWidget*) {
    return std::optional<DataExportRequest>({path, DataScope::kVisibleHours});
  };
  Key(z, Qt::Key_E, Qt::ControlModifier);
  EXPECT_EQ(testing::ReadFile(path.toStdString()), expected);
  const QString nowhere = QString::fromStdString(dir.File("no/such/folder.csv"));
  AskDataExport() = [&](QWidget*) {
    return std::optional<DataExportRequest>({nowhere, DataScope::kWholeRecord});
  };
  Key(z, Qt::Key_E, Qt::ControlModifier);
  AskDataExport() = [](QWidget*) { return std::optional<DataExportRequest>(); };
  const auto boxes = testing::TakeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("Cannot export ") + nowhere + ": "))
      << boxes[0].text.toStdString();
}

// Reads Inputm.txt into `state` as a computation of the file does: the
// outcome holds the identity the file had when it was opened.
ComputationResult ReadAsAComputationDoes(ModelState& state) {
  ComputationResult outcome;
  ReadClimateFile(kClimateFileName, DecimalSeparator::FullStop(), state.Temperature,
                  state.RelHumidity, state.HourCount, {}, nullptr, nullptr, &outcome.file_identity);
  return outcome;
}

// The program's own path: the window made from a record read from
// Inputm.txt shows each hour's first field, and none once the file changed.
TEST(HourStampWindowTest, ReadoutShowsTheFirstFieldOfTheHoursLine) {
  testing::TempDir dir;
  testing::ScopedWorkingDirectory cwd(dir.path());
  testing::WriteFile("Inputm.txt",
                     "2001-01-01 00:00\t20.5\t0.85\t\r\n2001-01-01 01:00\t21\t0.9\t\r\n"
                     "2001-01-01 02:00\t22\t0.95\t\r\n");
  ModelState state;
  const ComputationResult outcome = ReadAsAComputationDoes(state);
  testing::SetModel(state, 3, [](int i, int c) { return static_cast<float>(i * c) / 64; });
  auto form = testing::BuiltForm(state, outcome);
  form->FormCreate(form.get());
  testing::ShowAndWait(form.get());
  TChart* z = form->z;
  Key(z, Qt::Key_Period);
  Key(z, Qt::Key_Period);
  ASSERT_EQ(z->ReadoutCursorHour(), 3);
  EXPECT_TRUE(z->ReadoutText().startsWith(u"Hour 3\n2001-01-01 02:00\n1 day\t"))
      << z->ReadoutText().toStdString();
  // Hour 3's line changed: its stamp is left out.
  testing::WriteFile("Inputm.txt",
                     "2001-01-01 00:00\t20.5\t0.85\t\r\n2001-01-01 01:00\t21\t0.9\t\r\n"
                     "2001-01-01 02:00\t23\t0.95\t\r\n");
  Key(z, Qt::Key_Comma);
  Key(z, Qt::Key_Period);
  EXPECT_TRUE(z->ReadoutText().startsWith(u"Hour 3\n1 day\t")) << z->ReadoutText().toStdString();
}

// A stamp edited after the run read the file, before the first lookup:
// the line still reads as the stored values, but the file is not the one
// read, and no stamp is shown.
TEST(HourStampWindowTest, AStampEditedBeforeTheFirstLookupIsNotShown) {
  testing::TempDir dir;
  testing::ScopedWorkingDirectory cwd(dir.path());
  const std::string before = "2001-01-01 00:00\t20.5\t0.85\t\r\n2001-01-01 01:00\t21\t0.9\t\r\n";
  testing::WriteFile("Inputm.txt", before);
  ModelState state;
  const ComputationResult outcome = ReadAsAComputationDoes(state);
  testing::SetModel(state, 2, [](int i, int c) { return static_cast<float>(i * c) / 64; });
  auto form = testing::BuiltForm(state, outcome);
  form->FormCreate(form.get());
  testing::ShowAndWait(form.get());
  // The same size, a later time of change.
  testing::WriteFile("Inputm.txt",
                     "2001-01-01 00:00\t20.5\t0.85\t\r\n2001-01-01 09:00\t21\t0.9\t\r\n");
  struct timespec later[2] = {{0, UTIME_OMIT}, {::time(nullptr) + 5, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, "Inputm.txt", later, 0), 0);
  TChart* z = form->z;
  Key(z, Qt::Key_Period);
  Key(z, Qt::Key_Period);
  ASSERT_EQ(z->ReadoutCursorHour(), 2);
  EXPECT_TRUE(z->ReadoutText().startsWith(u"Hour 2\n1 day\t")) << z->ReadoutText().toStdString();
}

TEST(DataExportTest, ACancelledExportLeavesNoFileBehind) {
  const auto form = ShownForm(200000, [](int i, int c) { return i * 1e-5 * c; });
  testing::TempDir dir;
  const QString path = QString::fromStdString(dir.File("long.csv"));
  for (const std::int64_t cancel_at : {std::int64_t{0}, kExportProgressHours}) {
    SCOPED_TRACE(cancel_at);
    std::vector<std::int64_t> told;
    QString error = QStringLiteral("unset");
    EXPECT_FALSE(ExportData(*form->z, path, DataScope::kWholeRecord, &error,
                            [&](std::int64_t written, std::int64_t total) {
                              EXPECT_EQ(total, 200000);
                              told.push_back(written);
                              return written < cancel_at;
                            }));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(told.back(), cancel_at);
    // Neither the file nor a temporary one.
    EXPECT_TRUE(QDir(QString::fromStdString(dir.path()))
                    .entryList(QDir::NoDotAndDotDot | QDir::AllEntries)
                    .isEmpty());
  }
  // Not cancelled: told in steps, and at the end.
  std::vector<std::int64_t> told;
  ASSERT_TRUE(ExportData(*form->z, path, DataScope::kWholeRecord, nullptr,
                         [&](std::int64_t written, std::int64_t) {
                           told.push_back(written);
                           return true;
                         }));
  EXPECT_EQ(told, (std::vector<std::int64_t>{0, 65536, 131072, 196608, 200000}));
  EXPECT_TRUE(QFile::exists(path));
}

}  // namespace
}  // namespace varno
