// The chart's keys and what each asks for. A key is named as the browser
// names it ("Escape", "PageUp", "+", "f"); the window turns its toolkit's
// keys into these names. The navigation keys work whatever modifier is
// held, the reading keys with none or Shift, the commands with Ctrl.
//
//   Escape                  cancels a drag; else hides the keys' cursor; else
//                           back to the full view (ChartController::Escape)
//   Home                    back to the full view
//   Backspace               steps back one zoom
//   ArrowLeft, ArrowRight   pan the time axis
//   ArrowUp, ArrowDown      pan a zoomed value axis
//   + (or =), -             zoom the time axis in and out around its middle
//   , / .                   the read-out's cursor one hour back / on
//   PageUp / PageDown       the cursor a page back / on
//   f (or F, with Shift)    fits the value axis to the hours in view
//   Ctrl+C / Ctrl+S         copy the chart as an image / save it as one
//   Ctrl+I                  the summary per class
//   Ctrl+E                  export the data as CSV
//   Ctrl+W                  close the window
//   ContextMenu             the context menu
#ifndef VARNO_PLOT_CHART_KEY_TABLE_H_
#define VARNO_PLOT_CHART_KEY_TABLE_H_

#include <string_view>

namespace varno {

enum class ChartCommand {
  kNone,  // not the chart's key
  kEscape,
  kFullView,
  kStepBack,
  kPanEarlier,
  kPanLater,
  kPanUp,
  kPanDown,
  kZoomIn,
  kZoomOut,
  kCursorBack,
  kCursorOn,
  kCursorPageBack,
  kCursorPageOn,
  kFitValues,
  // The front end's own: the controller hands them back.
  kCopyImage,
  kSaveImage,
  kSummary,
  kExportData,
  kClose,
  kMenu,
};

struct KeyModifiers {
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
};

// What `key` (the browser's name of it, letters in either case) with
// `modifiers` asks for; kNone for a key that is not the chart's.
ChartCommand CommandOfKey(std::string_view key, KeyModifiers modifiers);

// Whether the front end carries out `command` itself (a picture, a dialog,
// the window, the menu) rather than the controller.
bool FrontEndCommand(ChartCommand command);

}  // namespace varno

#endif  // VARNO_PLOT_CHART_KEY_TABLE_H_
