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
#include "io/climate_reader.h"
#include "io/data_csv.h"
#include "io/decimal_separator.h"
#include "io/file_format.h"
#include "io/hour_stamps.h"
#include "io/input_notes.h"
#include "io/locale_text.h"
#include "io/result_writer.h"
#include "model/hour_tables.h"
#include "model/model_state.h"
#include "plot/axis_label_values.h"
#include "plot/chart_design.h"
#include "plot/class_summary.h"
#include "plot/image_geometry.h"
#include "plot/readout.h"

namespace {

// The bytes a file read block by block is asked for at a time.
constexpr std::size_t kStreamBlockBytes = 4 << 20;

// The phases the page's progress bar names, in order.
enum Phase : int { kReading = 0, kComputing = 1, kWriting = 2 };

// The last file's computation; a new file gets a new state.
std::unique_ptr<varno::ModelState> state;
std::string failure;
// The separator the last file was read with, and the time stamps of its
// hours, read again from the file at kInputPath when they are asked for.
varno::DecimalSeparator separator_used;
std::unique_ptr<varno::HourStamps> stamps;
// Where the worker puts the climate file for the stamps (a read-only
// mount of the user's file, read where it lies).
constexpr char kInputPath[] = "/input/Inputm.txt";
// The classes' titles, in their order (plot/chart_design.h).
std::vector<std::string> ClassTitles() {
  std::vector<std::string> titles;
  for (const varno::ClassDesign& design : varno::kClassDesigns) titles.push_back(design.title);
  return titles;
}
// The notes on the last file's values, and the last texts handed out.
varno::InputNotes notes;
std::string handed_out;
// The values of the last varno_axis_labels.
std::vector<double> labels;

// How the page writes a number: the decimal symbol and the symbol that
// groups the digits by three (empty: none), as UTF-8. The page passes its
// language's for the screen and ".", "" for copied text.
struct NumberSymbols {
  std::string decimal;
  std::string group;
};

// "9811" as "9,811" with a comma as the group symbol.
std::string Grouped(std::int64_t number, const NumberSymbols& symbols) {
  std::string digits = std::to_string(number < 0 ? -number : number);
  for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<std::size_t>(at), symbols.group);
  }
  return number < 0 ? "-" + digits : digits;
}

// `text` (the C library's, with a full stop) with the page's decimal symbol.
std::string WithDecimal(const char* text, const NumberSymbols& symbols) {
  std::string out;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c == '.') {
      out += symbols.decimal;
    } else {
      out += *c;
    }
  }
  return out;
}

// The summary's numbers as the page's read-out writes them.
varno::SummaryFormats PageSummaryFormats(const NumberSymbols& symbols) {
  return {[symbols](std::int32_t hour) { return Grouped(hour, symbols); },
          [symbols](float m) {
            const double value = static_cast<double>(m);
            const int decimals = varno::ReadoutDecimals(value);
            std::array<char, 64> out{};
            if (decimals < 0) {
              std::snprintf(out.data(), out.size(), "%.2e", value);
            } else {
              std::snprintf(out.data(), out.size(), "%.*f", decimals, value);
            }
            return WithDecimal(out.data(), symbols);
          },
          [symbols](double share) {
            std::array<char, 32> out{};
            std::snprintf(out.data(), out.size(), "%.1f %%", share * 100);
            return WithDecimal(out.data(), symbols);
          }};
}

// The summary of the last computation: its table as tab-separated text, or
// (`lines`) each class's sentence on a line of its own.
const char* Summary(bool lines, const NumberSymbols& symbols) {
  handed_out.clear();
  if (!state) return handed_out.c_str();
  const std::vector<std::string> titles = ClassTitles();
  const std::int32_t hours = state->HourCount;
  const float* rows = hours > 0 ? state->MouldIndex.RowData(1) : nullptr;
  const auto summaries = varno::SummariseClasses(rows, hours, varno::ClassCount);
  const varno::SummaryFormats formats = PageSummaryFormats(symbols);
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
// The block is lent, a view of the module's memory valid until the call
// returns: whoever keeps it copies it.
EM_JS(void, VarnoResultBlock, (const char* data, std::size_t size),
      { Module["onResultBlock"](HEAPU8.subarray(data, data + size)); });
// Fills up to `capacity` bytes at `buffer` with the next bytes of the file
// being read (Module.onReadBlock); how many, 0 at its end.
EM_JS(double, VarnoNextBlock, (char* buffer, double capacity),
      { return Module["onReadBlock"](buffer, capacity); });
// The width in pixels of the label the page prints for `value` on `axis`.
EM_JS(double, VarnoLabelExtent, (int axis, double value),
      { return Module["labelExtent"](axis, value); });

extern "C" {

// Reads the climate file's `size` bytes with the given decimal separator
// (its UTF-8 bytes) and runs the model: the bytes at `data`, or, with `data`
// null, as Module.onReadBlock hands them over, a block at a time. 0 on
// success; 1 on a failure, whose report, in the program's words
// (RunComputation, engine/computation.h), varno_failure gives. Whatever an
// earlier call left is dropped first.
EMSCRIPTEN_KEEPALIVE int varno_compute(const char* data, std::size_t size, const char* separator) {
  failure.clear();
  notes.Clear();
  stamps.reset();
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
    separator_used = chosen;
    // The file's text is taken byte for byte, as the program takes it in the
    // C locale.
    static const varno::CharacterSet bytes = varno::CharacterSet::Named("C");
    options.character_set = &bytes;
    options.progress = [](varno::ComputationPhase phase, std::int64_t done, std::int64_t total) {
      VarnoProgress(phase == varno::ComputationPhase::kComputing ? kComputing : kReading,
                    static_cast<double>(done), static_cast<double>(total));
    };
    // The worker's file, block by block when not handed over whole: never
    // whole in memory.
    std::vector<char> block(kStreamBlockBytes);
    const varno::ClimateSource source =
        data != nullptr
            ? varno::ClimateSource(varno::ClimateBytes{varno::kClimateFileName, {data, size}})
            : varno::ClimateSource(varno::ClimateStream{
                  varno::kClimateFileName, size, [&block] {
                    const double n =
                        VarnoNextBlock(block.data(), static_cast<double>(block.size()));
                    return std::string_view(block.data(), static_cast<std::size_t>(n));
                  }});
    const varno::ComputationResult result = varno::RunComputation(*state, source, options, &stage);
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
// tab-separated text: the header, then a line per class; hours with their
// digits grouped by `group`, m as the read-out writes it, shares in percent
// with one decimal, both with `decimal` (UTF-8). Empty without a
// computation.
EMSCRIPTEN_KEEPALIVE const char* varno_summary(const char* decimal, const char* group) {
  return Summary(false, {decimal, group});
}
// Each class's line of it, as a sentence for its legend button, a line each.
EMSCRIPTEN_KEEPALIVE const char* varno_summary_lines(const char* decimal, const char* group) {
  return Summary(true, {decimal, group});
}

// The time stamp of `hour` (io/hour_stamps.h): field 1 of its line of the
// file the worker mounted at /input/Inputm.txt, UTF-8; null when there is
// none (no such hour, no file there, or the file is not the run's).
EMSCRIPTEN_KEEPALIVE const char* varno_stamp(int hour) {
  if (!state) return nullptr;
  try {
    if (!stamps) {
      stamps = std::make_unique<varno::HourStamps>(kInputPath, state->Temperature,
                                                   state->RelHumidity, separator_used);
    }
    const std::optional<std::string> stamp = stamps->At(hour);
    if (!stamp) return nullptr;
    handed_out = *stamp;
    return handed_out.c_str();
  } catch (const std::exception&) {
    return nullptr;
  }
}

// The CSV export (io/data_csv.h) of hours first..last of the last
// computation, with the header before them when `header`: every class, each
// hour with its time stamp. The text is at the returned address until the
// next call; hours beyond the record are left out.
EMSCRIPTEN_KEEPALIVE const char* varno_csv(int first, int last, int header) {
  std::string text;
  if (header != 0) varno::AppendCsvHeader(ClassTitles(), text);
  std::vector<float> values(varno::ClassCount);
  const int end = state ? std::min(last, state->HourCount) : 0;
  for (int hour = std::max(first, 1); hour <= end; ++hour) {
    const float* row = state->MouldIndex.RowData(hour);
    std::copy(row, row + varno::ClassCount, values.begin());
    const char* stamp = varno_stamp(hour);  // hands its text out in handed_out
    varno::AppendCsvRow(hour,
                        stamp != nullptr ? std::optional<std::string_view>(stamp) : std::nullopt,
                        values, text);
  }
  handed_out = std::move(text);
  return handed_out.c_str();
}

// The warnings on the last file's values (io/input_notes.h), a line each,
// their counts grouped by `group` (UTF-8: the screen's group symbol).
EMSCRIPTEN_KEEPALIVE const char* varno_notes(const char* group) {
  handed_out.clear();
  for (const std::string& line : notes.Lines(varno::kClimateFileName, group)) {
    handed_out += line + "\n";
  }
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

// The picture of the chart shown at shown_width x shown_height pixels
// (plot/image_geometry.h): size 0 as shown, 1 twice as large, 2 an A4 page
// in landscape; format 0 PNG, 1 SVG. At the returned address: the layout's
// width and height, and the picture's units per layout pixel.
EMSCRIPTEN_KEEPALIVE const double* varno_image_geometry(int size, int format, double shown_width,
                                                        double shown_height, double device_ratio) {
  static double out[3];
  const varno::ImageGeometry g =
      varno::GeometryOf(static_cast<varno::ImageSize>(size),
                        format == 0 ? varno::ImageFormat::kPng : varno::ImageFormat::kSvg,
                        shown_width, shown_height, device_ratio);
  out[0] = g.layout_width;
  out[1] = g.layout_height;
  out[2] = g.scale;
  return out;
}

}  // extern "C"
