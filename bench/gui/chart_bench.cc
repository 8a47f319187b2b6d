// The chart window at 10 thousand, 1 million and 10 million hours, on Qt's
// offscreen platform:
//   Fill          filling the six series from MouldIndex, as FormCreate does
//   Open          showing the filled window and painting its first frame
//                 (the min/max summaries are built here)
//   Repaint       painting the whole window again
//   Resize        a one-pixel resize: envelopes recomputed, window painted
//   Zoom          zooming into a rectangle and back: envelopes recomputed
//                 for the new range, window painted
#include <QApplication>
#include <QChart>
#include <QPixmap>
#include <cmath>
#include <map>
#include <memory>

#include <benchmark/benchmark.h>

#include "app/form1.h"
#include "model/hour_tables.h"
#include "model/hour_tables_internal.h"
#include "tests/gui/quiet_messages.h"

namespace varno {
namespace {

// A mould index that climbs, falls and rests like the real one, with a
// little noise so that no two neighbouring hours are alike. The curve has
// the same shape at every size (twelve rises over the record), so that the
// sizes differ in the number of points only, not in the picture drawn.
void FillModel(int hours) {
  static int filled = 0;
  if (filled == hours) return;
  ResetModelStorage(filled);
  HourCount = hours;
  std::uint32_t noise = 12345;
  for (int i = 1; i <= hours; ++i) {
    noise = noise * 1664525u + 1013904223u;
    const double wave = std::max(0.0, std::sin(24 * 3.14159265358979 * i / hours)) * 3;
    for (int c = 1; c <= ClassCount; ++c) {
      MouldIndex[i][c] = static_cast<float>(wave / c + (noise >> 24) / 2560.0);
    }
  }
  filled = hours;
}

std::unique_ptr<TForm1> FilledForm(int hours) {
  FillModel(hours);
  auto form = std::make_unique<TForm1>();
  form->BuildComponents();
  form->SetCaption(QString());
  form->FillSeries();
  return form;
}

// One shown window per size, shared by the benchmarks that only paint.
TForm1* ShownForm(int hours) {
  static std::map<int, std::unique_ptr<TForm1>> forms;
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
    form->FillSeries();
    benchmark::DoNotOptimize(form->Series6->YValues().data());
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

#define VARNO_SIZES Arg(10000)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)
BENCHMARK(Fill)->VARNO_SIZES;
BENCHMARK(Open)->VARNO_SIZES->Iterations(5);
BENCHMARK(Repaint)->VARNO_SIZES;
BENCHMARK(Resize)->VARNO_SIZES;
BENCHMARK(Zoom)->VARNO_SIZES;

}  // namespace
}  // namespace varno

int main(int argc, char** argv) {
  varno::testing::UseQuietOffscreenPlatform();
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
