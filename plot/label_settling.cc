/*
 * Repeats show for at most kLabelRounds rounds, until the plot keeps its size and no axis
 * shortened a label.
 */
#include "plot/label_settling.h"

namespace varno {

void SettleLabels(const LabelLayout& layout) {
  double time_room = 1.0;
  double value_room = 1.0;
  for (int round = 0; round < kLabelRounds; ++round) {
    const PlotArea plot = layout.plot();
    layout.show(plot, time_room, value_room);
    // A changed plot gets another round at the same room.
    if (!(layout.plot() == plot)) continue;
    const bool time_short = layout.truncated(false);
    const bool value_short = layout.truncated(true);
    if (!time_short && !value_short) return;
    if (time_short) time_room *= 1.5;
    if (value_short) value_room *= 1.5;
  }
}

}  // namespace varno
