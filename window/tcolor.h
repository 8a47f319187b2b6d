// Colours as the chart stores them: red in the lowest byte, green in the
// next, blue in the third. clTeeColor is no colour at all: a point added with
// it takes its series' colour.
#ifndef VARNO_WINDOW_TCOLOR_H_
#define VARNO_WINDOW_TCOLOR_H_

#include <QColor>
#include <cstdint>

namespace varno {

using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clTeeColor = 0x20000000;

// A stored colour as an opaque Qt colour (only the three low bytes count).
inline QColor ToQColor(TColor color) {
  return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

}  // namespace varno

#endif  // VARNO_WINDOW_TCOLOR_H_
