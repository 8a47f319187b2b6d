// Qt's key events in the words of the chart's key table
// (plot/chart_key_table.h), which names keys as the browser does.
#ifndef VARNO_WINDOW_CHART_KEY_NAMES_H_
#define VARNO_WINDOW_CHART_KEY_NAMES_H_

#include <QtGlobal>
#include <string>

#include "plot/chart_key_table.h"

QT_BEGIN_NAMESPACE
class QKeyEvent;
QT_END_NAMESPACE

namespace varno {

// "Escape", "ArrowLeft", "+", "f" ...; empty for a key the table has no
// name for.
std::string KeyName(const QKeyEvent& event);
KeyModifiers ModifiersOf(const QKeyEvent& event);

}  // namespace varno

#endif  // VARNO_WINDOW_CHART_KEY_NAMES_H_
