/*
 * Translates Qt key events into the string names and modifier flags the chart's key table uses.
 */
#include "window/chart_key_names.h"

#include <QKeyEvent>
#include <utility>

namespace varno {

namespace {

// The keys the table names, letters aside.
constexpr std::pair<int, const char*> kKeyNames[] = {
    {Qt::Key_Escape, "Escape"},
    {Qt::Key_Home, "Home"},
    {Qt::Key_Backspace, "Backspace"},
    {Qt::Key_Left, "ArrowLeft"},
    {Qt::Key_Right, "ArrowRight"},
    {Qt::Key_Up, "ArrowUp"},
    {Qt::Key_Down, "ArrowDown"},
    {Qt::Key_Plus, "+"},
    {Qt::Key_Equal, "="},
    {Qt::Key_Minus, "-"},
    {Qt::Key_Comma, ","},
    {Qt::Key_Period, "."},
    {Qt::Key_PageUp, "PageUp"},
    {Qt::Key_PageDown, "PageDown"},
    {Qt::Key_Menu, "ContextMenu"},
};

}  // namespace

std::string KeyName(const QKeyEvent& event) {
  const int key = event.key();
  // Letters map to lower case by offset from Key_A, so Key_F gives "f"; Shift is reported by
  // ModifiersOf.
  if (key >= Qt::Key_A && key <= Qt::Key_Z) {
    return std::string(1, static_cast<char>('a' + (key - Qt::Key_A)));
  }
  for (const auto& [code, name] : kKeyNames) {
    if (code == key) return name;
  }
  // A key neither a letter nor in kKeyNames gets an empty name.
  return std::string();
}

KeyModifiers ModifiersOf(const QKeyEvent& event) {
  const Qt::KeyboardModifiers m = event.modifiers();
  // Control, Shift and Alt, in that order.
  return {m.testFlag(Qt::ControlModifier), m.testFlag(Qt::ShiftModifier),
          m.testFlag(Qt::AltModifier)};
}

}  // namespace varno
