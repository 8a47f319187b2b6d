// The entry points of the WebAssembly module, the page's way into the core:
// one computation per file handed over, on the calling thread only, with its
// progress, its result lines and its failure told to JavaScript. The worker
// (web/worker.js) calls the computation; the page calls the chart's pieces
// (axis labels here, the controller in chart_bindings.cc) on an instance of
// its own.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <emscripten/emscripten.h>

#include "base/errors.h"
#include "base/fpu.h"
#include "engine/computation.h"
#include "engine/failure_report.h"
#include "io/decimal_separator.h"
#include "io/file_format.h"
#include "io/input_notes.h"
#include "io/locale_text.h"
#include "io/result_writer.h"
#include "model/hour_tables.h"
#include "model/model_state.h"
#include "plot/axis_label_values.h"
#include "plot/chart_design.h"
#include "plot/class_summary.h"
#include "plot/readout.h"

namespace {

// The phases the page's progress bar names, in order.
enum Phase : int { kReading = 0, kComputing = 1, kWriting = 2 };

// The last file's computation; a new file gets a new state.
std::unique_ptr<varno::ModelState> state;
std::string failure;
// The notes on the last file's values, and the last texts handed out.
varno::InputNotes notes;
std::string handed_out;
// The values of the last varno_axis_labels.
std::vector<double> labels;

// "9811" as "9,811", as the page writes hours.
std::string Grouped(std::int32_t hour) {
  std::string digits = std::to_string(hour);
  for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<std::size_t>(at), 1, ',');
  }
  return digits;
}

// The summary's numbers as the page's read-out writes them, with a full
// stop.
varno::SummaryFormats PageSummaryFormats() {
  return {Grouped,
          [](float m) {
            const double value = static_cast<double>(m);
            const int decimals = varno::ReadoutDecimals(value);
            std::array<char, 64> out{};
            if (decimals < 0) {
              std::snprintf(out.data(), out.size(), "%.2e", value);
            } else {
              std::snprintf(out.data(), out.size(), "%.*f", decimals, value);
            }
            return std::string(out.data());
          },
          [](double share) {
            std::array<char, 32> out{};
            std::snprintf(out.data(), out.size(), "%.1f %%", share * 100);
            return std::string(out.data());
          }};
}

// The summary of the last computation: its table as tab-separated text, or
// (`lines`) each class's sentence on a line of its own.
const char* Summary(bool lines) {
  handed_out.clear();
  if (!state) return handed_out.c_str();
  std::vector<std::string> titles;
  for (const varno::ClassDesign& design : varno::kClassDesigns) titles.push_back(design.title);
  const std::int32_t hours = state->HourCount;
  const float* rows = hours > 0 ? state->MouldIndex.RowData(1) : nullptr;
  const auto summaries = varno::SummariseClasses(rows, hours, varno::ClassCount);
  const varno::SummaryFormats formats = PageSummaryFormats();
  if (!lines) {
    handed_out = varno::TabSeparated(varno::SummaryTable(summaries, titles, hours, formats));
    return handed_out.c_str();
  }
  for (std::size_t c = 0; c < summaries.size(); ++c) {
    handed_out += varno::SummaryLine(summaries[c], titles[c], hours, formats) + "\n";
  }
  return handed_out.c_str();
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
// UTF-8 bytes) and runs the model (RunComputation, engine/computation.h),
// as the program runs it on "Inputm.txt". 0 on success; 1 on a failure,
// whose report, in the program's words, varno_failure gives. Whatever an
// earlier call left is dropped first.
EMSCRIPTEN_KEEPALIVE int varno_compute(const char* data, std::size_t size, const char* separator) {
  failure.clear();
  notes.Clear();
  const varno::ComputationStage* stage = nullptr;
  try {
    state.reset();  // its memory is free for the new one
    varno::SetModelFloatingPoint();
    state = std::make_unique<varno::ModelState>();
    varno::ComputationOptions options;
    const std::string text = separator;
    varno::DecimalSeparator& chosen = options.decimal_separator;
    if (text.empty() || text.size() >= sizeof chosen.bytes) throw varno::Error("bad separator");
    text.copy(chosen.bytes, text.size());
    chosen.size = static_cast<int>(text.size());
    // The file's text is taken byte for byte, as the program takes it in the
    // C locale.
    static const varno::CharacterSet bytes = varno::CharacterSet::Named("C");
    options.character_set = &bytes;
    options.progress = [](varno::ComputationPhase phase, std::int64_t done, std::int64_t total) {
      VarnoProgress(phase == varno::ComputationPhase::kComputing ? kComputing : kReading,
                    static_cast<double>(done), static_cast<double>(total));
    };
    const varno::ComputationResult result = varno::RunComputation(
        *state, varno::ClimateBytes{varno::kClimateFileName, {data, size}}, options, &stage);
    notes = result.notes;
    return 0;
  } catch (const std::exception& e) {
    failure = varno::ShownText(varno::FailureReport(e, stage, varno::kClimateFileName));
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

// The summary per class of the last computation (plot/class_summary.h) as
// tab-separated text: the header, then a line per class; hours grouped by
// commas, m as the read-out writes it, shares in percent with one decimal,
// all with a full stop. Empty without a computation.
EMSCRIPTEN_KEEPALIVE const char* varno_summary() { return Summary(false); }
// Each class's line of it, as a sentence for its legend button, a line each.
EMSCRIPTEN_KEEPALIVE const char* varno_summary_lines() { return Summary(true); }

// The warnings on the last file's values (io/input_notes.h), a line each.
EMSCRIPTEN_KEEPALIVE const char* varno_notes() {
  handed_out.clear();
  for (const std::string& line : notes.Lines(varno::kClimateFileName)) handed_out += line + "\n";
  return handed_out.c_str();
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

}  // extern "C"
