// The chart window at 10 thousand, 1 million and 10 million hours, on Qt's
// offscreen platform:
//   Fill          showing MouldIndex in the six series: FormCreate's step
//                 ReadRows (the series read the rows in place)
//   Open          showing the filled window and painting its first frame
//                 (the min/max summaries are built here); counts the MB
//                 the six series' points and summaries then hold
//   Repaint       painting the whole window again
//   Resize        a one-pixel resize: envelopes recomputed, window painted
//   Zoom          zooming into a rectangle and back: envelopes recomputed
//                 for the new range, window painted
// Reading the chart, each step from the input event to the painted window
// (the event handled, pending events processed, the whole window painted
// again: the frame the user sees next):
//   ReadoutMove        the pointer moves to another pixel column of the
//                      full view (many hours per pixel: min and max)
//   ReadoutMoveZoomed  the same in a view of 300 hours (one hour named)
//   WheelZoom          one wheel notch in, then one out, at the pointer
//   RightDragPan       a right drag moving 40 px and back, in a view of a
//                      quarter of the data
//   KeyPan             Right, then Left, in that view
// Repaint is their baseline: the same painting without an event. The
// *Handled variants time the event's handling alone (the read-out worked
// out, or the ranges, labels and envelopes of the new view), unpainted.
// Exporting the data:
//   ExportWhole        the whole record as CSV (ExportData, progress told
//                      and the toolkit's events processed as the window
//                      does), to a file under TMPDIR
//   ExportPlainWriter  its baseline: the same bytes, line by line, through
//                      a plain buffered writer (stdio) to the same file
#include <QApplication>
#include <QChart>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QWheelEvent>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "model/hour_tables.h"
#include "model/model_state.h"
#include "tests/gui/quiet_messages.h"
#include "window/data_export.h"
#include "window/form1.h"

namespace varno {
namespace {

// The state the forms show, its tables reserved once.
ModelState& Model() {
  static ModelState model;
  if (!model.HourTablesReserved()) model.ReserveHourTables();
  return model;
}

// A mould index that climbs, falls and rests like the real one, with a
// little noise so that no two neighbouring hours are alike. The curve has
// the same shape at every size (twelve rises over the record), so that the
// sizes differ in the number of points only, not in the picture drawn.
void FillModel(int hours) {
  ModelState& model = Model();
  if (model.HourCount == hours) return;
  model.HourCount = hours;
  std::uint32_t noise = 12345;
  for (int i = 1; i <= hours; ++i) {
    noise = noise * 1664525u + 1013904223u;
    const double wave = std::max(0.0, std::sin(24 * 3.14159265358979 * i / hours)) * 3;
    for (int c = 1; c <= ClassCount; ++c) {
      model.MouldIndex[i][c] = static_cast<float>(wave / c + (noise >> 24) / 2560.0);
    }
  }
}

// The six series filled as FormCreate fills them, without writing the
// result file.
void FillSeries(TForm1& form) { form.ReadRows(); }

std::unique_ptr<TForm1> FilledForm(int hours) {
  FillModel(hours);
  static const InputNotes no_notes;
  auto form = std::make_unique<TForm1>(Model(), no_notes, DecimalSeparator::FullStop());
  form->BuildComponents();
  form->SetCaption(QString());
  FillSeries(*form);
  return form;
}

// One shown window per size, shared by the benchmarks that only paint or
// interact; main closes them before the application object goes.
std::map<int, std::unique_ptr<TForm1>>& ShownForms() {
  static std::map<int, std::unique_ptr<TForm1>> forms;
  return forms;
}

TForm1* ShownForm(int hours) {
  auto& forms = ShownForms();
  auto& form = forms[hours];
  if (!form) {
    forms.clear();  // one at a time: 10M hours hold about 1 GB
    auto& fresh = forms[hours];
    fresh = FilledForm(hours);
    fresh->show();
    QCoreApplication::processEvents();
    return fresh.get();
  }
  return form.get();
}

void Fill(benchmark::State& state) {
  const int hours = static_cast<int>(state.range(0));
  auto form = FilledForm(hours);
  for (auto _ : state) {
    FillSeries(*form);
    benchmark::DoNotOptimize(form->Series6->Y(static_cast<std::size_t>(hours - 1)));
  }
  state.SetItemsProcessed(state.iterations() * hours * ClassCount);
}

void Open(benchmark::State& state) {
  const int hours = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto form = FilledForm(hours);
    state.ResumeTiming();
    form->show();
    QPixmap frame = form->grab();
    benchmark::DoNotOptimize(frame);
    state.PauseTiming();
    // What the six series hold once shown: their points and the min/max
    // summaries the first frame built, in MB.
    double points = 0, summaries = 0;
    for (const TLineSeries* s : {form->Series1, form->Series2, form->Series3, form->Series4,
                                 form->Series5, form->Series6}) {
      points += static_cast<double>(s->PointBytes());
      summaries += static_cast<double>(s->SummaryBytes());
    }
    state.counters["points_MB"] = points / 1e6;
    state.counters["summaries_MB"] = summaries / 1e6;
    form.reset();
    state.ResumeTiming();
  }
}

void Repaint(benchmark::State& state) {
  TForm1* form = ShownForm(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    QPixmap frame = form->grab();
    benchmark::DoNotOptimize(frame);
  }
}

void Resize(benchmark::State& state) {
  TForm1* form = ShownForm(static_cast<int>(state.range(0)));
  int width = 811;
  for (auto _ : state) {
    width = width == 811 ? 812 : 811;
    form->resize(width, 427);
    QPixmap frame = form->grab();
    benchmark::DoNotOptimize(frame);
  }
  form->resize(811, 427);
}

void Zoom(benchmark::State& state) {
  TForm1* form = ShownForm(static_cast<int>(state.range(0)));
  TChart* z = form->z;
  const QRectF plot = z->chart()->plotArea();
  const QRectF rect(plot.left() + plot.width() / 3, plot.top() + 10, plot.width() / 4,
                    plot.height() / 2);
  bool zoomed = false;
  for (auto _ : state) {
    if (zoomed) {
      z->UndoZoom();
    } else {
      z->ZoomRect(rect);
    }
    zoomed = !zoomed;
    QPixmap frame = form->grab();
    benchmark::DoNotOptimize(frame);
  }
  z->UndoZoom();
}

// Hands `event` to the chart's viewport (or the chart, for keys) and returns
// the next frame (or nothing, when not `painted`).
QPixmap Settle(TForm1* form, QWidget* receiver, QEvent* event, bool painted = true) {
  QApplication::sendEvent(receiver, event);
  if (!painted) return QPixmap();
  QCoreApplication::processEvents();
  return form->grab();
}

QPoint PlotPoint(TChart* z, double fraction) {
  const QRectF plot = z->chart()->plotArea();
  return QPoint(static_cast<int>(plot.left() + fraction * plot.width()),
                static_cast<int>(plot.center().y()));
}

void MoveBetweenColumns(benchmark::State& state, TForm1* form, bool painted = true) {
  TChart* z = form->z;
  const QPoint a = PlotPoint(z, 0.3);
  const QPoint b = PlotPoint(z, 0.6);
  bool at_a = false;
  for (auto _ : state) {
    at_a = !at_a;
    const QPoint to = at_a ? a : b;
    QMouseEvent move(QEvent::MouseMove, to, z->viewport()->mapToGlobal(to), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QPixmap frame = Settle(form, z->viewport(), &move, painted);
    benchmark::DoNotOptimize(frame);
  }
  if (!z->ReadoutVisible()) state.SkipWithError("no read-out");
}

void ReadoutMove(benchmark::State& state) {
  TForm1* form = ShownForm(static_cast<int>(state.range(0)));
  form->z->UndoZoom();
  MoveBetweenColumns(state, form);
}

void ReadoutMoveHandled(benchmark::State& state) {
  TForm1* form = ShownForm(static_cast<int>(state.range(0)));
  form->z->UndoZoom();
  MoveBetweenColumns(state, form, false);
}

void ReadoutMoveZoomed(benchmark::State& state) {
  const int hours = static_cast<int>(state.range(0));
  TForm1* form = ShownForm(hours);
  form->z->UndoZoom();
  form->z->ZoomTime(300.0 / hours, hours / 2.0);
  MoveBetweenColumns(state, form);
  form->z->UndoZoom();
}

void Wheel(benchmark::State& state, bool painted) {
  TForm1* form = ShownForm(static_cast<int>(state.range(0)));
  TChart* z = form->z;
  z->UndoZoom();
  const QPoint at = PlotPoint(z, 0.4);
  int delta = -120;
  for (auto _ : state) {
    delta = -delta;
    QWheelEvent wheel(at, z->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QPixmap frame = Settle(form, z->viewport(), &wheel, painted);
    benchmark::DoNotOptimize(frame);
  }
  z->UndoZoom();
}

void WheelZoom(benchmark::State& state) { Wheel(state, true); }
void WheelZoomHandled(benchmark::State& state) { Wheel(state, false); }

// A view of the second quarter of the data, with room to pan both ways.
void ZoomToAQuarter(TForm1* form) {
  const double hours = form->Series1->Count();
  form->z->UndoZoom();
  form->z->ZoomTime(0.25, hours * 3 / 8);
}

void RightDragPan(benchmark::State& state) {
  TForm1* form = ShownForm(static_cast<int>(state.range(0)));
  TChart* z = form->z;
  ZoomToAQuarter(form);
  QWidget* viewport = z->viewport();
  const QPoint from = PlotPoint(z, 0.5);
  QMouseEvent press(QEvent::MouseButtonPress, from, viewport->mapToGlobal(from), Qt::RightButton,
                    Qt::RightButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &press);
  const double lo = z->BottomAxis().Minimum();
  bool out = false;
  for (auto _ : state) {
    out = !out;
    const QPoint to = from + QPoint(out ? 40 : 0, 0);
    QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton,
                     Qt::RightButton, Qt::NoModifier);
    QPixmap frame = Settle(form, viewport, &move);
    benchmark::DoNotOptimize(frame);
  }
  if (out && z->BottomAxis().Minimum() == lo) state.SkipWithError("the drag did not pan");
  QMouseEvent release(QEvent::MouseButtonRelease, from, viewport->mapToGlobal(from),
                      Qt::RightButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &release);
  z->UndoZoom();
}

void KeyPan(benchmark::State& state) {
  TForm1* form = ShownForm(static_cast<int>(state.range(0)));
  ZoomToAQuarter(form);
  bool right = false;
  for (auto _ : state) {
    right = !right;
    QKeyEvent key(QEvent::KeyPress, right ? Qt::Key_Right : Qt::Key_Left, Qt::NoModifier);
    QPixmap frame = Settle(form, form->z, &key);
    benchmark::DoNotOptimize(frame);
  }
  form->z->UndoZoom();
}

std::string ExportPath() {
  const char* tmp = std::getenv("TMPDIR");
  return std::string(tmp != nullptr ? tmp : "/tmp") + "/varno-chart-bench-export.csv";
}

void ExportWhole(benchmark::State& state) {
  TForm1* form = ShownForm(static_cast<int>(state.range(0)));
  const QString path = QString::fromStdString(ExportPath());
  for (auto _ : state) {
    QString error;
    const bool done =
        ExportData(*form->z, path, DataScope::kWholeRecord, &error, [](std::int64_t, std::int64_t) {
          QCoreApplication::processEvents();
          return true;
        });
    if (!done) state.SkipWithError(error.toStdString().c_str());
  }
  std::ifstream file(ExportPath(), std::ios::binary | std::ios::ate);
  state.counters["MB"] = static_cast<double>(file.tellg()) / 1e6;
}

void ExportPlainWriter(benchmark::State& state) {
  // The bytes ExportWhole writes, as lines in memory.
  TForm1* form = ShownForm(static_cast<int>(state.range(0)));
  if (!ExportData(*form->z, QString::fromStdString(ExportPath()), DataScope::kWholeRecord)) {
    state.SkipWithError("no export to copy");
    return;
  }
  std::vector<std::string> lines;
  {
    std::ifstream in(ExportPath(), std::ios::binary);
    for (std::string line; std::getline(in, line);) lines.push_back(line + '\n');
  }
  for (auto _ : state) {
    std::FILE* out = std::fopen(ExportPath().c_str(), "wb");
    for (const std::string& line : lines) std::fwrite(line.data(), 1, line.size(), out);
    std::fclose(out);
  }
}

#define VARNO_SIZES Arg(10000)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)
BENCHMARK(Fill)->VARNO_SIZES;
BENCHMARK(Open)->VARNO_SIZES->Iterations(5);
BENCHMARK(Repaint)->VARNO_SIZES;
BENCHMARK(Resize)->VARNO_SIZES;
BENCHMARK(Zoom)->VARNO_SIZES;
BENCHMARK(ReadoutMove)->VARNO_SIZES;
BENCHMARK(ReadoutMoveHandled)->VARNO_SIZES;
BENCHMARK(ReadoutMoveZoomed)->VARNO_SIZES;
BENCHMARK(WheelZoom)->VARNO_SIZES;
BENCHMARK(WheelZoomHandled)->VARNO_SIZES;
BENCHMARK(RightDragPan)->VARNO_SIZES;
BENCHMARK(KeyPan)->VARNO_SIZES;
BENCHMARK(ExportWhole)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);
BENCHMARK(ExportPlainWriter)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace varno

int main(int argc, char** argv) {
  varno::testing::UseQuietOffscreenPlatform();
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  varno::ShownForms().clear();
  std::remove(varno::ExportPath().c_str());
  return 0;
}
