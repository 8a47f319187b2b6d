/*
 * Turns a key's name and modifiers into a ChartCommand by searching three fixed tables in turn:
 * the Ctrl commands, then the reading keys, then the navigation keys. The first table whose
 * modifier rule holds and that names the key decides.
 */
#include "plot/chart_key_table.h"

#include <cctype>
#include <string>

namespace varno {

namespace {

struct KeyBinding {
  std::string_view key;
  ChartCommand command;
};

// Any modifier.
constexpr KeyBinding kNavigation[] = {
    {"Escape", ChartCommand::kEscape},
    {"Home", ChartCommand::kFullView},
    {"Backspace", ChartCommand::kStepBack},
    {"ArrowLeft", ChartCommand::kPanEarlier},
    {"ArrowRight", ChartCommand::kPanLater},
    {"ArrowUp", ChartCommand::kPanUp},
    {"ArrowDown", ChartCommand::kPanDown},
    {"+", ChartCommand::kZoomIn},
    {"=", ChartCommand::kZoomIn},
    {"-", ChartCommand::kZoomOut},
    {"ContextMenu", ChartCommand::kMenu},
};
// No modifier or Shift alone.
constexpr KeyBinding kReading[] = {
    {",", ChartCommand::kCursorBack},          {".", ChartCommand::kCursorOn},
    {"PageUp", ChartCommand::kCursorPageBack}, {"PageDown", ChartCommand::kCursorPageOn},
    {"f", ChartCommand::kFitValues},
};
// Ctrl alone.
constexpr KeyBinding kCommands[] = {
    {"c", ChartCommand::kCopyImage}, {"s", ChartCommand::kSaveImage},
    {"i", ChartCommand::kSummary},   {"e", ChartCommand::kExportData},
    {"w", ChartCommand::kClose},
};

// A linear search that gives kNone when no binding in [begin, end) has exactly this name, so the
// caller can fall through to the next table.
ChartCommand Find(const KeyBinding* begin, const KeyBinding* end, std::string_view key) {
  for (const KeyBinding* b = begin; b != end; ++b) {
    if (b->key == key) return b->command;
  }
  return ChartCommand::kNone;
}

}  // namespace

ChartCommand CommandOfKey(std::string_view key, KeyModifiers modifiers) {
  // "F" and "f" are one key: Shift (or Caps Lock) only changes the letter.
  std::string lower(key);
  if (lower.size() == 1)
    lower[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(lower[0])));
  // Ctrl+Shift+C passes neither this test nor the next, and the navigation table has no "C", so it
  // yields kNone.
  if (modifiers.ctrl && !modifiers.alt && !modifiers.shift) {
    const ChartCommand command = Find(std::begin(kCommands), std::end(kCommands), lower);
    if (command != ChartCommand::kNone) return command;
  }
  if (!modifiers.ctrl && !modifiers.alt) {
    const ChartCommand command = Find(std::begin(kReading), std::end(kReading), lower);
    if (command != ChartCommand::kNone) return command;
  }
  // Reached whatever the modifiers, so Ctrl+"+" still zooms in; the name is matched as given, not
  // lowered.
  return Find(std::begin(kNavigation), std::end(kNavigation), key);
}

// Relies on the enum's order: every command from kCopyImage on is the front end's, so a new
// controller command must be declared before kCopyImage.
bool FrontEndCommand(ChartCommand command) { return command >= ChartCommand::kCopyImage; }

}  // namespace varno
