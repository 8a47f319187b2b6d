// The entry points of the WebAssembly module, the page's way into the core:
// one computation per file handed over, on the calling thread only, with its
// progress, its result lines and its failure told to JavaScript. The worker
// (web/worker.js) calls the computation; the page calls the chart's pieces
// (axis labels, read-out decimals) on an instance of its own.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <emscripten/emscripten.h>

#include "base/errors.h"
#include "base/fpu.h"
#include "io/climate_buffer.h"
#include "io/decimal_separator.h"
#include "io/file_errors.h"
#include "io/file_format.h"
#include "io/result_writer.h"
#include "model/hour_tables.h"
#include "model/iso_tables.h"
#include "model/model_state.h"
#include "model/stage_blocks.h"
#include "plot/axis_label_values.h"
#include "plot/readout.h"
#include "plot/view_range.h"

namespace {

// The phases the page's progress bar names, in order.
enum Phase : int { kReading = 0, kComputing = 1, kWriting = 2 };

// The last file's computation; a new file gets a new state.
std::unique_ptr<varno::ModelState> state;
std::string failure;
// The values of the last varno_axis_labels.
std::vector<double> labels;
// The range the last varno_pan or varno_zoom_around gave: lo, hi.
double view[2];

// The desktop's words for a failure: "Inputm.txt:<record>: <message>", or
// "Inputm.txt: <message>" for the file as a whole; "Out of memory" alone
// when the tables could not be had.
std::string Located(const std::exception& e, bool tables) {
  const std::string file = varno::kClimateFileName;
  if (const auto* capacity = dynamic_cast<const varno::ECapacityError*>(&e)) {
    return capacity->Message();
  }
  if (const auto* error = dynamic_cast<const varno::Error*>(&e)) {
    return file + (error->Hour() > 0 ? ":" + std::to_string(error->Hour()) + ": " : ": ") +
           error->Message();
  }
  const std::string message =
      dynamic_cast<const std::bad_alloc*>(&e) != nullptr ? "Out of memory" : e.what();
  return tables ? message : file + ": " + message;
}

}  // namespace

// Told by the module as the work goes on; Module.onProgress and
// Module.onResultBlock are set by whoever loaded it.
EM_JS(void, VarnoProgress, (int phase, double done, double total),
      { Module["onProgress"](phase, done, total); });
EM_JS(void, VarnoResultBlock, (const char* data, std::size_t size),
      { Module["onResultBlock"](HEAPU8.slice(data, data + size)); });
// The width in pixels of the label the page prints for `value` on `axis`.
EM_JS(double, VarnoLabelExtent, (int axis, double value),
      { return Module["labelExtent"](axis, value); });

extern "C" {

// Reads the climate file's bytes with the given decimal separator (its
// UTF-8 bytes) and runs the model. 0 on success; 1 on a failure, whose text
// varno_failure gives. Whatever an earlier call left is dropped first.
EMSCRIPTEN_KEEPALIVE int varno_compute(const char* data, std::size_t size, const char* separator) {
  failure.clear();
  bool tables = false;
  try {
    state.reset();  // its memory is free for the new one
    varno::SetModelFloatingPoint();
    state = std::make_unique<varno::ModelState>();
    varno::ModelState& s = *state;
    varno::InitTables(s.IsoTemp, s.IsoHumidity, s.ClassHours);
    varno::DecimalSeparator chosen;
    const std::string text = separator;
    if (text.empty() || text.size() >= sizeof chosen.bytes) throw varno::Error("bad separator");
    text.copy(chosen.bytes, text.size());
    chosen.size = static_cast<int>(text.size());
    VarnoProgress(kReading, 0, static_cast<double>(size));
    varno::ReadClimateBuffer(data, size, chosen, s.Temperature, s.RelHumidity, s.HourCount,
                             [](const varno::ReadPosition& at) {
                               VarnoProgress(kReading, static_cast<double>(at.bytes_read),
                                             static_cast<double>(at.size_at_open));
                             });
    // The tables once the hour count is known: as many rows as it needs.
    tables = true;
    s.ReserveHourTableRows(std::max(s.HourCount, 1));
    tables = false;
    // The model's stages, block by block, in the program's order.
    const int hours = s.HourCount;
    VarnoProgress(kComputing, 0, std::max(hours, 1));
    int failed = -1;
    varno::RunStagesInBlocks(
        s, [&s](int k) { varno::RunModelStage(s, k); },
        [hours](varno::HourSpan block) { VarnoProgress(kComputing, block.first - 1, hours); },
        &failed);
    VarnoProgress(kComputing, 1, 1);
    return 0;
  } catch (const std::exception& e) {
    failure = Located(e, tables);
  }
  // As the desktop's end section: the state goes, and the memory it held.
  state.reset();
  return 1;
}

// Hands the lines of "Outputm.txt" to Module.onResultBlock, block by block.
// 0 on success, 1 on a failure (varno_failure).
// REQUIRES: the last varno_compute succeeded.
EMSCRIPTEN_KEEPALIVE int varno_write() {
  failure.clear();
  if (!state) {
    failure = "nothing has been computed";
    return 1;
  }
  try {
    VarnoProgress(kWriting, 0, 1);
    varno::WriteResultBlocks(
        state->MouldIndex, state->HourCount,
        [](const char* data, std::size_t size) { VarnoResultBlock(data, size); },
        [](int written, int count) { VarnoProgress(kWriting, written, count); });
    return 0;
  } catch (const std::exception& e) {
    failure = std::string(varno::kResultFileName) + ": " +
              (dynamic_cast<const std::bad_alloc*>(&e) != nullptr ? "Out of memory" : e.what());
  }
  return 1;
}

EMSCRIPTEN_KEEPALIVE const char* varno_failure() { return failure.c_str(); }
EMSCRIPTEN_KEEPALIVE int varno_hour_count() { return state ? state->HourCount : 0; }
EMSCRIPTEN_KEEPALIVE int varno_class_count() { return varno::ClassCount; }
// The mould index of hour 1, class 1; the six classes of an hour follow
// each other, then the next hour's.
EMSCRIPTEN_KEEPALIVE const float* varno_mould_index() {
  return state && state->HourCount > 0 ? state->MouldIndex.RowData(1) : nullptr;
}

// The axis labels of plot/axis_label_values.h for axis `axis` (the page's
// number, handed back to Module.labelExtent). Returns how many; their values
// are at varno_axis_label(i).
EMSCRIPTEN_KEEPALIVE int varno_axis_labels(int axis, double lo, double hi, double length,
                                           double min_step) {
  labels = varno::AxisLabelValues(lo, hi, length, min_step,
                                  [axis](double v) { return VarnoLabelExtent(axis, v); });
  return static_cast<int>(labels.size());
}
EMSCRIPTEN_KEEPALIVE double varno_axis_label(int i) { return labels[static_cast<std::size_t>(i)]; }

// How many decimals the read-out prints a value with (-1: scientific).
EMSCRIPTEN_KEEPALIVE int varno_readout_decimals(double value) {
  return varno::ReadoutDecimals(value);
}

// The window's rules for moving and scaling a visible range inside the
// range of the data (plot/view_range.h); the result is at the returned
// address, lo then hi.
EMSCRIPTEN_KEEPALIVE const double* varno_pan(double lo, double hi, double delta, double limit_lo,
                                             double limit_hi) {
  const varno::ViewRange out = varno::Pan({lo, hi}, delta, {limit_lo, limit_hi});
  view[0] = out.lo;
  view[1] = out.hi;
  return view;
}
EMSCRIPTEN_KEEPALIVE const double* varno_zoom_around(double lo, double hi, double anchor,
                                                     double factor, double limit_lo,
                                                     double limit_hi, double min_span) {
  const varno::ViewRange out =
      varno::ZoomAround({lo, hi}, anchor, factor, {limit_lo, limit_hi}, min_span);
  view[0] = out.lo;
  view[1] = out.hi;
  return view;
}

}  // extern "C"
