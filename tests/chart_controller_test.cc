// The chart controller driven by sequences of gestures and keys, each
// followed by the view it leaves, the depth of the Backspace history and,
// where given, the keys' cursor and the hours the read-out names. The
// sequences are read from tests/data/chart_sequences.txt, which the page's
// test (web/tests/controller.test.mjs) runs against the WebAssembly module
// as well: both front ends behave alike because both run these.
#include "plot/chart_controller.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plot/chart_design.h"
#include "plot/class_curves.h"
#include "plot/series_chart_data.h"

namespace varno {
namespace {

// The chart of the sequences: 801 hours, class 1 rising from 0 to 2, class
// 2 at 0.5, the others at 0, on a plot 800 x 404 pixels whose top left
// corner is at (100, 50): at the full view a pixel is an hour.
struct Chart {
  ClassCurves curves;
  SeriesChartData data{[this] { return curves.Series(); }};
  ChartController controller{data};

  Chart() {
    curves.Reset(6, 801);
    for (std::size_t i = 0; i < 801; ++i) {
      curves.Values(0)[i] = static_cast<float>(static_cast<double>(i) / 400);
      curves.Values(1)[i] = 0.5f;
    }
    curves.Summarise();
    controller.SetPlot({100, 50, 800, 404});
  }
};

PixelPoint PointOf(const std::string& text) {
  const std::size_t comma = text.find(',');
  return {std::stod(text.substr(0, comma)), std::stod(text.substr(comma + 1))};
}

std::vector<PixelPoint> FingersOf(const std::string& text) {
  std::vector<PixelPoint> fingers;
  std::istringstream parts(text);
  std::string part;
  while (std::getline(parts, part, '/')) {
    if (!part.empty()) fingers.push_back(PointOf(part));
  }
  return fingers;
}

ChartController::Button ButtonOf(char b) {
  return b == 'L' ? ChartController::Button::kLeft : ChartController::Button::kRight;
}

// Carries out one step of a sequence (the words are those of the table's
// head comment); false for a word it does not know.
bool Step(Chart& chart, const std::string& word) {
  ChartController& c = chart.controller;
  const std::size_t at = word.find('@');
  const std::string verb = word.substr(0, at);
  const std::string place = at == std::string::npos ? "" : word.substr(at + 1);
  if (verb == "press:L" || verb == "press:R") {
    c.Press(ButtonOf(verb[6]), PointOf(place));
  } else if (verb == "release:L" || verb == "release:R") {
    c.Release(ButtonOf(verb[8]), PointOf(place));
  } else if (verb == "move") {
    c.Move(PointOf(place));
  } else if (verb.rfind("wheel:", 0) == 0 || verb.rfind("swheel:", 0) == 0) {
    const bool pan = verb[0] == 's';
    c.Wheel(PointOf(place), std::stod(verb.substr(verb.find(':') + 1)), pan);
  } else if (verb.rfind("key:", 0) == 0) {
    std::string key = verb.substr(4);
    KeyModifiers modifiers;
    if (key.rfind("Ctrl+", 0) == 0 && key.size() > 5) {
      modifiers.ctrl = true;
      key = key.substr(5);
    }
    c.Key(key, modifiers);
  } else if (verb == "touch+") {
    c.TouchStart(FingersOf(place));
  } else if (verb == "touch~") {
    c.TouchMove(FingersOf(place));
  } else if (verb == "touch-") {
    c.TouchEnd(FingersOf(place));
  } else if (verb.rfind("hide:", 0) == 0) {
    const auto k = static_cast<std::size_t>(std::stoi(verb.substr(5)));
    chart.curves.SetShown(k, !chart.curves.Shown(k));
  } else if (verb == "leave") {
    c.Leave();
  } else {
    return false;
  }
  return true;
}

// "lo,hi" with 9 significant digits, after "auto:" while the axis follows
// the data.
std::string RangeText(bool automatic, const ViewRange& r) {
  char text[80];
  std::snprintf(text, sizeof text, "%s%.9g,%.9g", automatic ? "auto:" : "", r.lo, r.hi);
  return text;
}

// What a sequence left, in the table's words: "x=... y=... depth=N", then
// "cursor=H" (or none) and "readout=H" or "readout=H1-H2" (or none).
std::string Outcome(Chart& chart) {
  ChartController& c = chart.controller;
  const PlotView v = c.View();
  std::string out = "x=" + RangeText(v.x_automatic, v.x) + " y=" + RangeText(v.y_automatic, v.y) +
                    " depth=" + std::to_string(c.HistoryDepth());
  char text[80];
  if (c.CursorHour()) {
    std::snprintf(text, sizeof text, " cursor=%.9g", *c.CursorHour());
    out += text;
  } else {
    out += " cursor=none";
  }
  ReadoutPlace place{};
  PixelPoint label{};
  ReadoutRows rows;
  const ReadoutFormats formats{[](double) { return std::string(); },
                               [](double) { return std::string(); }};
  if (c.ReadoutAt(1, place, label) &&
      AssembleReadout(chart.curves.Series(), place, formats, rows)) {
    if (rows.x_first == rows.x_last) {
      std::snprintf(text, sizeof text, " readout=%.9g", rows.x_first);
    } else {
      std::snprintf(text, sizeof text, " readout=%.9g-%.9g", rows.x_first, rows.x_last);
    }
    out += text;
  } else {
    out += " readout=none";
  }
  return out;
}

std::string Trimmed(const std::string& s) {
  const std::size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

struct Sequence {
  int line;
  std::string name, steps, expected;
};

std::vector<Sequence> Sequences() {
  std::ifstream file(VARNO_SOURCE_DIR "/tests/data/chart_sequences.txt");
  std::vector<Sequence> out;
  std::string line;
  int number = 0;
  while (std::getline(file, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    const std::size_t a = line.find('|');
    const std::size_t b = line.find('|', a + 1);
    out.push_back({number, Trimmed(line.substr(0, a)), Trimmed(line.substr(a + 1, b - a - 1)),
                   Trimmed(line.substr(b + 1))});
  }
  return out;
}

TEST(ChartControllerTest, SequencesLeaveTheirViewsAndHistories) {
  const std::vector<Sequence> sequences = Sequences();
  ASSERT_FALSE(sequences.empty());
  for (const Sequence& s : sequences) {
    SCOPED_TRACE("line " + std::to_string(s.line) + ": " + s.name);
    Chart chart;
    std::istringstream words(s.steps);
    std::string word;
    while (words >> word) ASSERT_TRUE(Step(chart, word)) << word;
    EXPECT_EQ(Outcome(chart), s.expected) << s.steps;
  }
}

// The key table: the navigation keys whatever is held, the reading keys
// with nothing or Shift, the front end's commands with Ctrl.
TEST(ChartControllerTest, KeysAskForTheirCommands) {
  struct Case {
    const char* key;
    KeyModifiers modifiers;
    ChartCommand command;
  };
  const KeyModifiers none, shift{false, true, false}, ctrl{true, false, false};
  const Case cases[] = {
      {"Escape", none, ChartCommand::kEscape},
      {"Home", ctrl, ChartCommand::kFullView},
      {"Backspace", none, ChartCommand::kStepBack},
      {"ArrowLeft", shift, ChartCommand::kPanEarlier},
      {"+", shift, ChartCommand::kZoomIn},
      {"=", none, ChartCommand::kZoomIn},
      {"-", none, ChartCommand::kZoomOut},
      {",", none, ChartCommand::kCursorBack},
      {"PageDown", shift, ChartCommand::kCursorPageOn},
      {"F", shift, ChartCommand::kFitValues},
      {"f", ctrl, ChartCommand::kNone},
      {"c", ctrl, ChartCommand::kCopyImage},
      {"C", ctrl, ChartCommand::kCopyImage},
      {"c", none, ChartCommand::kNone},
      {"s", ctrl, ChartCommand::kSaveImage},
      {"i", ctrl, ChartCommand::kSummary},
      {"e", ctrl, ChartCommand::kExportData},
      {"w", ctrl, ChartCommand::kClose},
      {"ContextMenu", none, ChartCommand::kMenu},
      {"x", none, ChartCommand::kNone},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CommandOfKey(c.key, c.modifiers), c.command) << c.key << " ctrl " << c.modifiers.ctrl;
  }
  EXPECT_TRUE(FrontEndCommand(ChartCommand::kCopyImage));
  EXPECT_FALSE(FrontEndCommand(ChartCommand::kFitValues));
}

// Pixels and data: the plot's corners are the view's ends, both ways.
TEST(ChartControllerTest, TransformMapsThePlotOntoTheView) {
  Chart chart;
  chart.controller.Key("+", {});
  const PlotTransform t = chart.controller.Transform();
  const PlotView v = chart.controller.View();
  EXPECT_EQ(t.DataX(100), v.x.lo);
  EXPECT_EQ(t.DataX(900), v.x.hi);
  EXPECT_EQ(t.DataY(454), v.y.lo);
  EXPECT_EQ(t.DataY(50), v.y.hi);
  EXPECT_DOUBLE_EQ(t.PixelX(t.DataX(321.5)), 321.5);
  EXPECT_DOUBLE_EQ(t.PixelY(t.DataY(77.25)), 77.25);
}

}  // namespace
}  // namespace varno
