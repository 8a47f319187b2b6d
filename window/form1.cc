#include "window/form1.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QKeySequence>
#include <QLocale>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "io/decimal_separator.h"
#include "io/file_format.h"
#include "io/file_identity.h"
#include "io/hour_stamps.h"
#include "io/input_notes.h"
#include "model/hour_tables.h"
#include "model/model_state.h"
#include "plot/chart_design.h"
#include "shell/startup.h"
#include "window/application.h"
#include "window/keys_dialog.h"
#include "window/summary_dialog.h"

namespace varno {

TForm1* Form1 = nullptr;

namespace {

// Tahoma 8 pt where it is installed; otherwise the system's nearest
// sans-serif face at the same size.
QFont FormFont() {
  QFont font(QStringLiteral("Tahoma"), 8);
  font.setStyleHint(QFont::SansSerif);
  if (!QFontDatabase::families().contains(QStringLiteral("Tahoma"))) {
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"),
                      QStringLiteral("Liberation Sans"), QStringLiteral("Sans Serif")});
  }
  return font;
}

// The series in the chart's series order: the six classes' (their titles
// and colours from plot/chart_design.h), then the inactive "Limit".
TLineSeries* TForm1::*const kSeriesFields[] = {&TForm1::Series1, &TForm1::Series2,
                                               &TForm1::Series3, &TForm1::Series4,
                                               &TForm1::Series5, &TForm1::Series6};

// A colour as the chart stores it: red in the lowest byte.
TColor StoredColor(const Rgb& c) {
  return TColor{c.red} | (TColor{c.green} << 8) | (TColor{c.blue} << 16);
}

// The read-out and the exported data give each hour the first field of its
// line in the climate file, read again when first asked for
// (io/hour_stamps.h), from the series `state` holds by then.
void ShowHourStamps(TChart& chart, const ModelState& state, const ComputationResult& outcome,
                    DecimalSeparator separator) {
  std::error_code ignored;
  std::string path = std::filesystem::absolute(kClimateFileName, ignored).string();
  std::shared_ptr<HourStamps> stamps;
  // The file as the reader found it is known once the computation has read
  // it: taken at the first lookup, which comes after (nothing for a pipe,
  // which is never indexed).
  chart.SetHourStamps(
      [&state, &outcome, path, stamps, separator](int hour) mutable -> std::optional<QString> {
        if (!stamps) {
          const std::optional<FileIdentity> read_as = outcome.file_identity;
          stamps = std::make_shared<HourStamps>(path, state.Temperature, state.RelHumidity,
                                                separator, read_as);
        }
        const std::optional<std::string> stamp = stamps->At(hour);
        if (!stamp) return std::nullopt;
        return QString::fromStdString(*stamp);
      });
}

}  // namespace

void TForm1::BuildComponents() {
  SetCaption(QStringLiteral("Varno"));
  setFont(FormFont());
  resize(811, 427);
  // No smaller than the title, both axes with their titles and two labels
  // each, and the legend's six entries need, in lines of the form's font:
  // about 410 x 170 pixels at 8 points. Below it the legend drops entries.
  const double line = QFontMetricsF(font()).height();
  setMinimumSize(static_cast<int>(std::ceil(kMinimumWidthInLines * line)),
                 static_cast<int>(std::ceil(kMinimumHeightInLines * line)));

  z = new TChart(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(z);
  Notes = new NotesLine([this] { z->OpenSummary(); }, this);
  layout->addWidget(Notes);
  // F1: the list of keys and gestures, one at a time, beside the window.
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
  help->setContext(Qt::WindowShortcut);
  connect(help, &QShortcut::activated, this, [this] {
    if (keys_dialog_ == nullptr) keys_dialog_ = new KeysDialog(this);
    keys_dialog_->show();
    keys_dialog_->raise();
    keys_dialog_->activateWindow();
  });
  z->SetChartFont(font());
  z->SetTitle(QString::fromUtf8(kChartTitle));
  z->BottomAxis().SetTitle(QString::fromUtf8(kTimeAxisTitle));
  z->LeftAxis().SetTitle(QString::fromUtf8(kValueAxisTitle));
  z->LeftAxis().Increment = kValueAxisIncrement;
  z->LeftAxis().MaximumOffset = kValueAxisMaximumOffset;
  z->setFocus();  // the keys reach the chart once the window shows
  ShowHourStamps(*z, state_, outcome_, separator_);

  for (std::size_t c = 0; c < kClassDesigns.size(); ++c) {
    auto* series = new TLineSeries(z);
    series->SetTitle(QString::fromUtf8(kClassDesigns[c].title));
    series->SetSeriesColor(StoredColor(kClassDesigns[c].color));
    this->*kSeriesFields[c] = series;
  }
  Series7 = new TLineSeries(z);
  Series7->SetTitle(QString::fromUtf8(kLimitTitle));
  Series7->SetActive(false);
}

void TForm1::FormCreate(QObject*) {
  SetCaption(QString());
  Notes->SetCount(static_cast<int>(outcome_.notes.Lines(kClimateFileName).size()));
  // The summary is worked out when it is first asked for, from the state,
  // which outlives the form.
  z->SetSummarySource([this] {
    std::vector<std::string> titles;
    for (const ClassDesign& design : kClassDesigns) titles.push_back(design.title);
    // Dated where the record's stamps are there: the file still the one
    // read, its first hour with a stamp.
    HourStampLookup stamp;
    if (state_.HourCount > 0 && z->HourStamp(1)) {
      stamp = [this](std::int32_t hour) -> std::optional<std::string> {
        const std::optional<QString> text = z->HourStamp(hour);
        if (!text) return std::nullopt;
        return text->toStdString();
      };
    }
    return MakeChartSummary(state_.HourCount > 0 ? state_.MouldIndex.RowData(1) : nullptr,
                            state_.HourCount, titles, outcome_.notes, kClimateFileName, QLocale(),
                            stamp);
  });
  // The series read the points where the state holds them (it outlives
  // the form); only the room to draw them can be refused, and that comes
  // before the file is touched.
  ReadRows();
  EnsureRoomToDraw();
  writing_ = true;
  WriteResultsShowingProgress(state_);
}

QString TForm1::FailureDetails(const std::exception& failure) const {
  if (!writing_) return {};
  return DetailsInWorkingFolder(QString::fromStdString(std::string(kResultFileName) + ": " +
                                                       WithFullStop(FailureMessage(failure))));
}

void TForm1::ReadRows() {
  TLineSeries* const series[ClassCount] = {Series1, Series2, Series3, Series4, Series5, Series6};
  const auto hours = static_cast<std::size_t>(std::max(state_.HourCount, 0));
  // MouldIndex holds the six classes side by side, row after row: class c
  // is every ClassCount-th float from row 1's value c on.
  const float* const first_row = hours > 0 ? state_.MouldIndex.RowData(1) : nullptr;
  for (int c = 0; c < ClassCount; ++c) {
    series[c]->ReadColumn(1, hours > 0 ? first_row + c : nullptr, ClassCount, hours);
  }
}

void TForm1::EnsureRoomToDraw() {
  // Called directly, the allocation functions cannot be optimised away as a
  // new-expression whose result is unused could be.
  void* const room = ::operator new(kRoomToDraw);
  ::operator delete(room);
}

}  // namespace varno
