// The chart controller (plot/chart_controller.h) as the page calls it, on
// the page's own instance of the module: the page hands over the classes'
// curves once, tells the plot's place and every gesture and key, and draws
// what the controller says (the view, the zoom rectangle, the read-out).
// The same controller runs behind the window, so both behave alike.
// Positions are CSS pixels; the page's origin is the plot's top left corner.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <emscripten/emscripten.h>

#include "plot/chart_controller.h"
#include "plot/chart_design.h"
#include "plot/chart_key_table.h"
#include "plot/class_curves.h"
#include "plot/envelope.h"
#include "plot/readout.h"
#include "plot/readout_rows.h"
#include "plot/series_chart_data.h"

namespace {

varno::ClassCurves curves;
varno::SeriesChartData data{[] { return curves.Series(); }};
// Made anew for new curves; the plot stays as last told.
std::optional<varno::ChartController> controller{std::in_place, data};
varno::PlotArea plot;
// The numbers handed out last: the view, the zoom rectangle, the read-out's
// place.
double handed[8];
std::string text;
std::vector<std::uint32_t> indices;  // the last varno_chart_envelope's
// The last varno_chart_lines': the hours, and per class its m at each hour
// (NaN where the class draws no point there).
std::vector<double> line_hours;
std::vector<float> line_values;
// How the page writes numbers: its grouping and decimal marks.
std::string group = ",";
std::string decimal = ".";

std::string Grouped(double whole) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%.0f", whole);
  std::string out = digits;
  const std::size_t first = out[0] == '-' ? 1 : 0;
  for (auto at = static_cast<std::ptrdiff_t>(out.size()) - 3;
       at > static_cast<std::ptrdiff_t>(first); at -= 3) {
    out.insert(static_cast<std::size_t>(at), group);
  }
  return out;
}

std::string Value(double value) {
  const int decimals = varno::ReadoutDecimals(value);
  char out[64];
  if (decimals < 0) {
    std::snprintf(out, sizeof out, "%.2e", value);
    return out;
  }
  std::snprintf(out, sizeof out, "%.*f", decimals, value);
  std::string s = out;
  const std::size_t point = s.find('.');
  if (point != std::string::npos) s.replace(point, 1, decimal);
  return s;
}

std::string Hex(const varno::Rgb& c) {
  char out[8];
  std::snprintf(out, sizeof out, "#%02x%02x%02x", c.red, c.green, c.blue);
  return out;
}

int ReplyCode(varno::ChartController::Reply reply) { return static_cast<int>(reply); }

varno::ChartController::Button ButtonOf(int button) {
  if (button == 0) return varno::ChartController::Button::kLeft;
  if (button == 2) return varno::ChartController::Button::kRight;
  return varno::ChartController::Button::kOther;
}

}  // namespace

extern "C" {

// The chart's titles, the classes' titles and colours, and the value
// axis' label step, as JSON.
EMSCRIPTEN_KEEPALIVE const char* varno_chart_design() {
  text = std::string("{\"title\":\"") + varno::kChartTitle + "\",\"xTitle\":\"" +
         varno::kTimeAxisTitle + "\",\"yTitle\":\"" + varno::kValueAxisTitle +
         "\",\"yIncrement\":" + std::to_string(varno::kValueAxisIncrement) + ",\"zoomColor\":\"" +
         Hex(varno::kZoomRectangleColor) +
         "\",\"zoomWidth\":" + std::to_string(varno::kZoomRectangleWidth) + ",\"hiddenColor\":\"" +
         Hex(varno::kHiddenGrey) + "\",\"hiddenTextColor\":\"" + Hex(varno::kHiddenTextGrey) +
         "\",\"classes\":[";
  for (std::size_t c = 0; c < varno::kClassDesigns.size(); ++c) {
    if (c > 0) text += ",";
    text += std::string("{\"title\":\"") + varno::kClassDesigns[c].title + "\",\"color\":\"" +
            Hex(varno::kClassDesigns[c].color) + "\"}";
  }
  text += "]}";
  return text.c_str();
}

// New curves: `classes` of `hours` hours each, all shown, the full view
// and no history. Fill each class through varno_chart_values, then
// summarise it (varno_chart_summarise): one class at a time, so that the
// page's thread is never held for long.
EMSCRIPTEN_KEEPALIVE void varno_chart_reset(int classes, int hours) {
  curves.Reset(static_cast<std::size_t>(classes), static_cast<std::size_t>(hours));
  controller.emplace(data);
  controller->SetPlot(plot);
}
EMSCRIPTEN_KEEPALIVE float* varno_chart_values(int c) {
  return curves.Values(static_cast<std::size_t>(c));
}
EMSCRIPTEN_KEEPALIVE void varno_chart_summarise(int c) {
  curves.Summarise(static_cast<std::size_t>(c));
}

// Class `c` shown or hidden (its legend button).
EMSCRIPTEN_KEEPALIVE void varno_chart_show_class(int c, int shown) {
  curves.SetShown(static_cast<std::size_t>(c), shown != 0);
}

// The plot's place now, and the marks numbers are written with.
EMSCRIPTEN_KEEPALIVE void varno_chart_set_plot(double left, double top, double width,
                                               double height) {
  plot = {left, top, width, height};
  controller->SetPlot(plot);
}
EMSCRIPTEN_KEEPALIVE void varno_chart_set_marks(const char* grouping, const char* point) {
  group = grouping;
  decimal = point;
}

// The view: x automatic, y automatic (1 or 0), x lo, x hi, y lo, y hi, and
// the depth of the Backspace history.
EMSCRIPTEN_KEEPALIVE const double* varno_chart_view() {
  const varno::PlotView v = controller->View();
  handed[0] = v.x_automatic ? 1 : 0;
  handed[1] = v.y_automatic ? 1 : 0;
  handed[2] = v.x.lo;
  handed[3] = v.x.hi;
  handed[4] = v.y.lo;
  handed[5] = v.y.hi;
  handed[6] = static_cast<double>(controller->HistoryDepth());
  return handed;
}

// The mouse: button 0 left, 2 right (the browser's numbers). The replies:
// 0 the page's own, 1 the chart's, 2 open the menu.
EMSCRIPTEN_KEEPALIVE int varno_chart_press(int button, double x, double y) {
  return ReplyCode(controller->Press(ButtonOf(button), {x, y}));
}
EMSCRIPTEN_KEEPALIVE int varno_chart_move(double x, double y) {
  return ReplyCode(controller->Move({x, y}));
}
EMSCRIPTEN_KEEPALIVE int varno_chart_release(int button, double x, double y) {
  return ReplyCode(controller->Release(ButtonOf(button), {x, y}));
}
EMSCRIPTEN_KEEPALIVE void varno_chart_wheel(double x, double y, double notches, int pan) {
  controller->Wheel({x, y}, notches, pan != 0);
}
EMSCRIPTEN_KEEPALIVE void varno_chart_leave() { controller->Leave(); }

// The zoom rectangle while one is dragged: 1 and its corners (at
// varno_chart_handed: x0, y0, x1, y1), else 0.
EMSCRIPTEN_KEEPALIVE int varno_chart_zoom_rect() {
  varno::PixelPoint a, b;
  if (!controller->ZoomRectangle(a, b)) return 0;
  handed[0] = a.x;
  handed[1] = a.y;
  handed[2] = b.x;
  handed[3] = b.y;
  return 1;
}
EMSCRIPTEN_KEEPALIVE const double* varno_chart_handed() { return handed; }

// Fingers: `phase` 0 one went down, 1 they moved, 2 one came up, 3 the
// touch was cancelled; `count` fingers left at xy (x0, y0, x1, y1, ...).
// Replies as the mouse's: 0 the page's (it scrolls), 1 the chart's.
EMSCRIPTEN_KEEPALIVE int varno_chart_touch(int phase, int count, const double* xy) {
  std::vector<varno::PixelPoint> fingers;
  for (int k = 0; k < count; ++k) fingers.push_back({xy[2 * k], xy[2 * k + 1]});
  switch (phase) {
    case 0:
      return ReplyCode(controller->TouchStart(fingers));
    case 1:
      return ReplyCode(controller->TouchMove(fingers));
    case 2:
      return ReplyCode(controller->TouchEnd(fingers));
    default:
      controller->TouchCancel();
      return 1;
  }
}

// A key (the browser's name of it): the command of plot/chart_key_table.h
// it asked for, carried out unless it is the page's own; 0 for none.
EMSCRIPTEN_KEEPALIVE int varno_chart_key(const char* key, int ctrl, int shift, int alt) {
  return static_cast<int>(controller->Key(key, {ctrl != 0, shift != 0, alt != 0}));
}
// Whether a command is the page's own to carry out (a picture, ...).
EMSCRIPTEN_KEEPALIVE int varno_chart_front_end_command(int command) {
  return varno::FrontEndCommand(static_cast<varno::ChartCommand>(command)) ? 1 : 0;
}
// The command numbers the page carries out itself.
EMSCRIPTEN_KEEPALIVE int varno_chart_save_image_command() {
  return static_cast<int>(varno::ChartCommand::kSaveImage);
}

// The read-out for `columns_per_pixel` device columns to a pixel: its
// header, then a line per shown class, "class<TAB>value"; empty when none
// shows. The cursor line's x, the label's place and the hours named (first,
// last) are at varno_chart_handed.
EMSCRIPTEN_KEEPALIVE const char* varno_chart_readout(double columns_per_pixel) {
  text.clear();
  varno::ReadoutPlace place{};
  varno::PixelPoint label{};
  varno::ReadoutRows rows;
  const varno::ReadoutFormats formats{Grouped, Value};
  if (!controller->ReadoutAt(columns_per_pixel, place, label) ||
      !varno::AssembleReadout(curves.Series(), place, formats, rows)) {
    return text.c_str();
  }
  handed[0] = rows.cursor_x;
  handed[1] = label.x;
  handed[2] = label.y;
  handed[3] = rows.x_first;
  handed[4] = rows.x_last;
  text = rows.header;
  for (const varno::ReadoutRow& row : rows.rows) {
    text += "\n" + std::to_string(row.series) + "\t" + row.value;
  }
  return text.c_str();
}

// The points of class `c` a picture draws of the view now over `columns`
// pixel columns (plot/envelope.h): how many; their indices (hour - 1) are
// at varno_chart_indices.
EMSCRIPTEN_KEEPALIVE int varno_chart_envelope(int c, int columns) {
  const auto k = static_cast<std::size_t>(c);
  const varno::PlotView view = controller->View();
  const std::vector<std::size_t> points = varno::EnvelopeIndices(
      curves.Hours(), curves.Column(k), curves.Summary(k), view.x.lo, view.x.hi, columns);
  indices.assign(points.begin(), points.end());
  return static_cast<int>(indices.size());
}
EMSCRIPTEN_KEEPALIVE const std::uint32_t* varno_chart_indices() { return indices.data(); }

// What the chart draws of the view now over `columns` pixel columns: the
// envelope of every class (plot/envelope.h), on the hours of all of them
// together. Returns how many hours; they are at varno_chart_line_hours, and
// class c's values at varno_chart_line_values + c * count, NaN at an hour
// whose point is not its own. A few points per column, however many hours.
EMSCRIPTEN_KEEPALIVE int varno_chart_lines(int columns) {
  const varno::PlotView view = controller->View();
  const std::size_t classes = curves.Classes();
  std::vector<std::vector<std::size_t>> points(classes);
  std::vector<std::size_t> all;
  for (std::size_t c = 0; c < classes; ++c) {
    points[c] = varno::EnvelopeIndices(curves.Hours(), curves.Column(c), curves.Summary(c),
                                       view.x.lo, view.x.hi, columns);
    all.insert(all.end(), points[c].begin(), points[c].end());
  }
  std::sort(all.begin(), all.end());
  all.erase(std::unique(all.begin(), all.end()), all.end());
  const std::size_t count = all.size();
  line_hours.resize(count);
  for (std::size_t k = 0; k < count; ++k) line_hours[k] = static_cast<double>(all[k] + 1);
  line_values.assign(classes * count, std::numeric_limits<float>::quiet_NaN());
  for (std::size_t c = 0; c < classes; ++c) {
    const float* values = curves.Values(c);
    std::size_t k = 0;
    for (const std::size_t i : points[c]) {
      while (all[k] < i) ++k;
      line_values[c * count + k] = values[i];
    }
  }
  return static_cast<int>(count);
}
EMSCRIPTEN_KEEPALIVE const double* varno_chart_line_hours() { return line_hours.data(); }
EMSCRIPTEN_KEEPALIVE const float* varno_chart_line_values() { return line_values.data(); }

// The keys' cursor's hour, or -1 while it does not show.
EMSCRIPTEN_KEEPALIVE double varno_chart_cursor_hour() {
  return controller->CursorHour() ? *controller->CursorHour() : -1;
}

}  // extern "C"
