/*
 * Keeps the message boxes the application asked for in one process-wide list, which TakeBoxes
 * hands back and empties. It also fills a model state's MouldIndex for the hours asked, and builds
 * forms with their components but without running the creation handler. ShownForm instead puts
 * points straight into the six series over an empty model state.
 */
#include "tests/gui/gui_testing.h"

#include <QImage>
#include <QTest>
#include <algorithm>

#include "model/hour_tables.h"
#include "model/model_state.h"

namespace varno::testing {

namespace {

std::vector<RecordedBox>& Boxes() {
  static std::vector<RecordedBox> boxes;
  return boxes;
}

}  // namespace

std::vector<RecordedBox> TakeBoxes() {
  std::vector<RecordedBox> taken;
  // The swap leaves the shared list empty, so each box is handed back once.
  taken.swap(Boxes());
  return taken;
}

void RecordBox(const RecordedBox& box) { Boxes().push_back(box); }

void SetModel(ModelState& state, int hours, const std::function<float(int, int)>& value) {
  // Tables are reserved once only, so on a later call rows above `hours` keep their old values.
  if (!state.HourTablesReserved()) state.ReserveHourTables();
  state.HourCount = hours;
  for (int i = 1; i <= hours; ++i) {
    // Hours and classes count from 1; row 0 and column 0 are never written.
    for (int c = 1; c <= ClassCount; ++c) state.MouldIndex[i][c] = value(i, c);
  }
}

const ComputationResult& NoOutcome() {
  static const ComputationResult none;
  return none;
}

std::unique_ptr<TForm1> BuiltForm(const ModelState& state, const ComputationResult& outcome) {
  auto form = std::make_unique<TForm1>(state, outcome, DecimalSeparator::FullStop());
  form->BuildComponents();
  return form;
}

void ShowAndWait(QWidget* widget) {
  widget->show();
  (void)QTest::qWaitForWindowExposed(widget);
  QCoreApplication::processEvents();
}

std::unique_ptr<TForm1> ShownForm(int hours, const std::function<double(int, int)>& value) {
  // A static state outlives every form built on it, as BuiltForm requires.
  static const ModelState empty;
  auto form = BuiltForm(empty);
  TLineSeries* const six[] = {form->Series1, form->Series2, form->Series3,
                              form->Series4, form->Series5, form->Series6};
  for (int c = 1; c <= 6; ++c) {
    six[c - 1]->Reserve(static_cast<std::size_t>(hours));
    for (int i = 1; i <= hours; ++i) six[c - 1]->AddXY(i, value(i, c));
  }
  ShowAndWait(form.get());
  return form;
}

long CountPixels(QWidget* widget, unsigned rgb) {
  const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // RGB32 pixels carry an opaque alpha, so 0xFF0000 is compared as 0xFFFF0000.
  const QRgb wanted = 0xFF000000u | rgb;
  long count = 0;
  for (int y = 0; y < image.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    // Only `width` pixels per line are counted, leaving any padding at the end of a scan line out.
    count += std::count(line, line + image.width(), wanted);
  }
  return count;
}

std::vector<double> Xs(const TLineSeries* s) {
  std::vector<double> xs;
  for (int i = 0; i < s->Count(); ++i) xs.push_back(s->X(static_cast<std::size_t>(i)));
  return xs;
}

std::vector<double> Ys(const TLineSeries* s) {
  std::vector<double> ys;
  for (int i = 0; i < s->Count(); ++i) ys.push_back(s->Y(static_cast<std::size_t>(i)));
  return ys;
}

}  // namespace varno::testing
