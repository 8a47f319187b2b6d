// The chart's fixed look and steps, the one home every front end reads
// them from: the titles, each class's title and colour in legend order, the
// value axis' increment and free pixels, and how far one step of the keys,
// the wheel or a pinch zooms and pans.
#ifndef VARNO_PLOT_CHART_DESIGN_H_
#define VARNO_PLOT_CHART_DESIGN_H_

#include <array>
#include <cstdint>

namespace varno {

inline constexpr char kChartTitle[] = "Varno for prediction of mould growth";
inline constexpr char kTimeAxisTitle[] = "Time, hours";
inline constexpr char kValueAxisTitle[] = "Mould index m";

// Labels of the value axis step by this much at least; this many pixels
// stay free above its largest value.
inline constexpr double kValueAxisIncrement = 0.1;
inline constexpr int kValueAxisMaximumOffset = 4;

struct Rgb {
  std::uint8_t red, green, blue;
};

struct ClassDesign {
  const char* title;
  Rgb color;
};

// The six exposure classes, class 1 first: the series' titles and colours.
inline constexpr std::array<ClassDesign, 6> kClassDesigns = {{
    {"1 day", {0, 0, 0}},
    {"1 week", {128, 0, 255}},
    {"2 weeks", {0, 128, 255}},
    {"4 weeks", {0, 255, 0}},
    {"8 weeks", {128, 128, 0}},
    {"12 weeks", {255, 0, 0}},
}};
// The seventh series, never filled nor shown.
inline constexpr char kLimitTitle[] = "Limit";

// A hidden series' legend entry: its swatch, and its title, a darker grey
// that stays readable on white (4.5:1 at least, WCAG AA). The zoom
// rectangle's pen (dotted).
inline constexpr Rgb kHiddenGrey{176, 176, 176};
inline constexpr Rgb kHiddenTextGrey{118, 118, 118};
inline constexpr Rgb kZoomRectangleColor{255, 0, 0};
inline constexpr double kZoomRectangleWidth = 2;

// One step of the keys or the wheel: the span times kZoomStep (in) or its
// inverse (out); a pan moves by kPanStep of the span. The time axis never
// shows fewer than kMinimumTimeSpan hours.
inline constexpr double kZoomStep = 0.8;
inline constexpr double kPanStep = 0.1;
inline constexpr double kMinimumTimeSpan = 2;

}  // namespace varno

#endif  // VARNO_PLOT_CHART_DESIGN_H_
