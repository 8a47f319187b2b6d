// The main window as designed, its creation handler showing the model
// state's MouldIndex in the six series (refusals of memory included), and a
// failure of the result file reported in a box while the window still
// opens.
#include "window/form1.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <QCategoryAxis>
#include <QChart>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <fstream>
#include <functional>
#include <new>
#include <string>

#include <gtest/gtest.h>

#include "io/file_format.h"
#include "model/hour_tables.h"
#include "model/model_state.h"
#include "tests/gui/gui_testing.h"
#include "tests/testing/test_support.h"
#include "window/application.h"

namespace varno {
namespace {

using testing::Xs;
using testing::Ys;

// The title and the colour of each class's series, class 1 first.
struct SeriesLook {
  const char* title;
  QColor color;
};
const SeriesLook kClassLooks[6] = {
    {"1 day", QColor(0, 0, 0)},       {"1 week", QColor(128, 0, 255)},
    {"2 weeks", QColor(0, 128, 255)}, {"4 weeks", QColor(0, 255, 0)},
    {"8 weeks", QColor(128, 128, 0)}, {"12 weeks", QColor(255, 0, 0)},
};

// The six class series of a form, class 1 first.
struct ClassSeries {
  TLineSeries* series[6];
  TLineSeries* operator[](int k) const { return series[k]; }
  TLineSeries* const* begin() const { return series; }
  TLineSeries* const* end() const { return series + 6; }
};
ClassSeries SixSeries(const TForm1& form) {
  return {{form.Series1, form.Series2, form.Series3, form.Series4, form.Series5, form.Series6}};
}

// A value for every hour and class that is no round number, different for
// every class, and changes from hour to hour.
float Sample(int hour, int column) {
  return static_cast<float>((hour % 97) / 7.0 * column + 0.001 * hour);
}

// FormCreate writes "Outputm.txt": each test works in a folder of its own,
// with a model state of its own.
class Form1Test : public ::testing::Test {
 protected:
  void SetModel(int hours, const std::function<float(int hour, int column)>& value) {
    testing::SetModel(model_, hours, value);
  }
  std::unique_ptr<TForm1> BuiltForm() const { return testing::BuiltForm(model_); }

  testing::TempDir dir_;
  testing::ScopedWorkingDirectory cwd_{dir_.path()};
  ModelState model_;
  const HourTable& MouldIndex = model_.MouldIndex;
};

TEST_F(Form1Test, TheWindowAsDesigned) {
  const auto form = BuiltForm();
  EXPECT_EQ(form->Caption(), "Varno");
  EXPECT_EQ(form->size(), QSize(811, 427));
  EXPECT_EQ(form->font().pointSize(), 8);
  if (QFontDatabase::families().contains("Tahoma")) {
    EXPECT_EQ(QFontInfo(form->font()).family(), "Tahoma");
  } else {
    EXPECT_EQ(form->font().styleHint(), QFont::SansSerif);
  }
  // Sizeable, with the usual buttons: nothing fixes the size.
  EXPECT_TRUE(form->windowFlags() & Qt::Window);
  EXPECT_FALSE(form->windowFlags() & Qt::MSWindowsFixedSizeDialogHint);
  EXPECT_EQ(form->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));

  ASSERT_NE(form->z, nullptr);
  EXPECT_EQ(form->z->parentWidget(), form.get());
  QChart* chart = form->z->chart();
  EXPECT_EQ(chart->title(), "Varno for prediction of mould growth");
  EXPECT_EQ(chart->chartType(), QChart::ChartTypeCartesian);
  EXPECT_EQ(form->z->BottomAxis().Title(), "Time, hours");
  EXPECT_EQ(form->z->LeftAxis().Title(), "Mould index m");
  EXPECT_EQ(chart->axes(Qt::Horizontal).size(), 1);
  EXPECT_EQ(chart->axes(Qt::Vertical).size(), 1);
  EXPECT_EQ(chart->axes(Qt::Horizontal).front()->alignment(), Qt::AlignBottom);
  EXPECT_EQ(chart->axes(Qt::Vertical).front()->alignment(), Qt::AlignLeft);
  EXPECT_TRUE(chart->legend()->isVisible());
  EXPECT_EQ(chart->legend()->alignment(), Qt::AlignRight);
  EXPECT_EQ(chart->titleFont().pointSize(), 8);

  // Series1..Series7 are the chart's series in this order.
  ASSERT_EQ(form->z->SeriesCount(), 7);
  const auto six = SixSeries(*form);
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(kClassLooks[k].title);
    EXPECT_EQ(form->z->Series(k), six[k]);
    EXPECT_EQ(six[k]->Title(), kClassLooks[k].title);
    EXPECT_TRUE(six[k]->Active());
    EXPECT_EQ(six[k]->Shown()->pen().color(), kClassLooks[k].color);
    EXPECT_FALSE(six[k]->Shown()->pointsVisible());
    EXPECT_FALSE(six[k]->Shown()->pointLabelsVisible());
    EXPECT_EQ(six[k]->Count(), 0);
  }
  EXPECT_EQ(form->z->Series(6), form->Series7);
  EXPECT_EQ(form->Series7->Title(), "Limit");
  EXPECT_FALSE(form->Series7->Active());
  EXPECT_FALSE(chart->series().contains(form->Series7->Shown()));
  EXPECT_EQ(chart->series().size(), 6);
}

TEST_F(Form1Test, FormCreateFillsEachSeriesFromItsColumn) {
  for (const int hours : {0, 1, 2500}) {
    SCOPED_TRACE(hours);
    SetModel(hours, Sample);
    const auto form = BuiltForm();
    form->FormCreate(form.get());
    EXPECT_EQ(form->Caption(), "");
    const auto six = SixSeries(*form);
    for (int c = 1; c <= 6; ++c) {
      const TLineSeries* s = six[c - 1];
      ASSERT_EQ(s->Count(), hours) << "class " << c;
      for (int i = 1; i <= hours; ++i) {
        const auto at = static_cast<std::size_t>(i - 1);
        ASSERT_EQ(s->X(at), static_cast<double>(i));
        ASSERT_EQ(s->Y(at), static_cast<double>(MouldIndex[i][c]))
            << "hour " << i << " class " << c;
      }
      // Hours and the model's own floats, read in place: no copy.
      EXPECT_TRUE(s->CompactX()) << "class " << c;
      EXPECT_TRUE(s->CompactY()) << "class " << c;
      EXPECT_EQ(s->ReadsInPlace(), hours > 0) << "class " << c;
      EXPECT_EQ(s->PointBytes(), 0u) << "class " << c;
    }
    EXPECT_EQ(form->Series7->Count(), 0);
    EXPECT_TRUE(testing::FileExists(kResultFileName));
  }
}

// The address space the process has mapped, in bytes (VmSize).
std::size_t MappedBytes() {
  std::ifstream status("/proc/self/status");
  std::string key;
  std::size_t kib = 0;
  while (status >> key) {
    if (key == "VmSize:") {
      status >> kib;
      break;
    }
    status.ignore(1 << 20, '\n');
  }
  return kib * 1024;
}

// Every refusal in FormCreate comes before the file is touched: the file
// stays as it was, and the series show every point already.
TEST_F(Form1Test, RefusedMemoryInFormCreateLeavesTheResultFileAlone) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers reserve terabytes of address space";
#endif
  constexpr int kHours = 4000000;
  SetModel(kHours, [](int hour, int column) { return static_cast<float>(hour % 89 * column); });
  testing::WriteFile(kResultFileName, "kept\r\n");
  const auto form = BuiltForm();
  // The room to draw the points is refused.
  rlimit saved;
  ASSERT_EQ(::getrlimit(RLIMIT_AS, &saved), 0);
  rlimit tight = saved;
  tight.rlim_cur = MappedBytes() + TForm1::kRoomToDraw / 2;
  ASSERT_EQ(::setrlimit(RLIMIT_AS, &tight), 0);
  bool refused = false;
  try {
    form->FormCreate(form.get());
  } catch (const std::bad_alloc&) {
    refused = true;
  }
  ::setrlimit(RLIMIT_AS, &saved);
  ASSERT_TRUE(refused);
  EXPECT_EQ(testing::ReadFile(kResultFileName), "kept\r\n");
  const auto six = SixSeries(*form);
  for (int c = 1; c <= 6; ++c) {
    ASSERT_EQ(six[c - 1]->Count(), kHours);
    EXPECT_EQ(six[c - 1]->Y(kHours - 1), static_cast<double>(MouldIndex[kHours][c]));
  }
}

// The series read the model's rows where they are: a change of a value is
// what they show; a second run reads the new rows from scratch.
TEST_F(Form1Test, SeriesReadTheModelsRowsAndAreRefilledFromScratch) {
  SetModel(300, Sample);
  const auto form = BuiltForm();
  form->FormCreate(form.get());
  ASSERT_EQ(Ys(form->Series4).size(), 300u);
  EXPECT_EQ(form->Series4->Y(199), static_cast<double>(MouldIndex[200][4]));
  model_.MouldIndex[200][4] = 0.25f;
  EXPECT_EQ(form->Series4->Y(199), 0.25);
  EXPECT_EQ(form->Series3->Y(199), static_cast<double>(MouldIndex[200][3]));
  SetModel(3, [](int, int) { return 0.5f; });  // the model tables change...
  form->FormCreate(form.get());                // ...and a second run reads them
  for (TLineSeries* s : SixSeries(*form)) {
    EXPECT_EQ(Xs(s), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(Ys(s), (std::vector<double>{0.5, 0.5, 0.5}));
  }
}

TEST_F(Form1Test, ShownWindowHasNoTitleAndTheChartFillsIt) {
  SetModel(1000, Sample);
  const auto form = BuiltForm();
  form->FormCreate(form.get());
  testing::ShowAndWait(form.get());
  EXPECT_EQ(form->windowTitle(), "");
  EXPECT_EQ(form->size(), QSize(811, 427));
  EXPECT_EQ(form->z->geometry(), form->rect());
  for (const QSize size : {QSize(1200, 700), QSize(500, 300)}) {
    form->resize(size);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->z->geometry(), form->rect()) << size.width();
  }
  form->showMaximized();
  QCoreApplication::processEvents();
  EXPECT_EQ(form->z->geometry(), form->rect());
}

// What of the chart does not fit now, by name; empty when everything does:
// the legend's six entries, the title and the axis titles unshortened, at
// least two labels on each axis, and a plot.
std::string WhatDoesNotFit(const TForm1& form) {
  const TChart* z = form.z;
  std::string missing;
  if (z->chart()->plotArea().isEmpty()) missing += " the plot";
  for (const TLineSeries* s : SixSeries(form)) {
    const QRectF entry = z->LegendEntryRect(s);
    if (entry.isEmpty() || !QRectF(z->viewport()->rect()).contains(entry)) {
      missing += " legend " + s->Title().toStdString();
    }
  }
  QStringList texts;
  for (const QGraphicsItem* item : z->scene()->items()) {
    const auto* text = qgraphicsitem_cast<const QGraphicsTextItem*>(item);
    if (text != nullptr && text->isVisible()) texts << text->toPlainText();
  }
  for (const char* title :
       {"Varno for prediction of mould growth", "Time, hours", "Mould index m"}) {
    if (!texts.contains(QString::fromUtf8(title))) missing += std::string(" ") + title;
  }
  if (z->BottomAxis().LabelValues().size() < 2) missing += " time labels";
  if (z->LeftAxis().LabelValues().size() < 2) missing += " m labels";
  return missing;
}

TEST_F(Form1Test, TheWindowIsNoSmallerThanTheChartNeeds) {
  // The bundled example's length, m up to 1.6.
  SetModel(17520, [](int i, int c) {
    return 1.6f * static_cast<float>(i % 9000) / 9000 / static_cast<float>(c);
  });
  const auto form = BuiltForm();
  form->FormCreate(form.get());
  testing::ShowAndWait(form.get());
  EXPECT_EQ(WhatDoesNotFit(*form), "");
  for (const QSize size : {QSize(150, 100), QSize(200, 120), QSize(600, 120), QSize(250, 400)}) {
    SCOPED_TRACE(::testing::Message() << size.width() << " x " << size.height());
    form->resize(size);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->size(), size.expandedTo(form->minimumSize()));
    EXPECT_EQ(WhatDoesNotFit(*form), "");
  }
  EXPECT_GT(form->minimumWidth(), 200);
  EXPECT_LT(form->minimumWidth(), 811);
  EXPECT_GT(form->minimumHeight(), 120);
  EXPECT_LT(form->minimumHeight(), 427);
}

TEST_F(Form1Test, LegendListsTheSixActiveSeriesInOrderInTheirColours) {
  SetModel(500, Sample);
  const auto form = BuiltForm();
  form->FormCreate(form.get());
  testing::ShowAndWait(form.get());
  const QList<QLegendMarker*> markers = form->z->chart()->legend()->markers();
  ASSERT_EQ(markers.size(), 6);
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(markers[k]->label(), kClassLooks[k].title);
    EXPECT_TRUE(markers[k]->isVisible());
    EXPECT_EQ(markers[k]->brush().color(), kClassLooks[k].color) << kClassLooks[k].title;
    // And the colour is really on screen (legend marker and line).
    EXPECT_GT(testing::CountPixels(form.get(), kClassLooks[k].color.rgb() & 0xFFFFFF), 20)
        << kClassLooks[k].title;
  }
}

TEST_F(Form1Test, ReadOnlyResultFileIsReportedAndTheWindowStillOpens) {
  // Enough hours that the points are still being added when the file fails.
  constexpr int kHours = 300000;
  SetModel(kHours, Sample);
  testing::WriteFile(kResultFileName, "kept\r\n");
  ASSERT_EQ(::chmod(kResultFileName, 0444), 0);
  testing::TakeBoxes();

  TForm1* created = nullptr;
  Application->CreateForm(created, model_, testing::NoOutcome(), DecimalSeparator::FullStop());
  const std::unique_ptr<TForm1> form(created);

  const auto boxes = testing::TakeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "varno_gui_test");  // the title from the executable
  EXPECT_EQ(boxes[0].text, "File access denied.");
  EXPECT_TRUE(boxes[0].owned);
  // Behind "Show Details...": the file and the folder it is in.
  EXPECT_EQ(boxes[0].details, QStringLiteral("Outputm.txt: File access denied.\nWorking folder: ") +
                                  QDir::currentPath());
  // The failure came after the series were filled; the window is not shown
  // yet, and opens as usual.
  const auto six = SixSeries(*form);
  for (int c = 1; c <= ClassCount; ++c) {
    const TLineSeries* s = six[c - 1];
    ASSERT_EQ(s->Count(), kHours);
    for (int i = 1; i <= kHours; ++i) {
      ASSERT_EQ(s->Y(static_cast<std::size_t>(i - 1)), static_cast<double>(MouldIndex[i][c]))
          << "class " << c << ", hour " << i;
    }
  }
  EXPECT_EQ(form->Caption(), "");
  EXPECT_FALSE(form->isVisible());
  testing::ShowAndWait(form.get());
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(testing::ReadFile(kResultFileName), "kept\r\n");
}

}  // namespace
}  // namespace varno
