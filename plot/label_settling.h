// How a chart's axes and their labels settle: the labels take room from
// the plot, and the plot's size decides the view (the room left free above
// the largest value) and so the labels. Each round shows the view for the
// plot now and places the labels; once the plot keeps its size the labels
// are settled, unless one axis still had to shorten a label: that axis'
// labels then take half as much room again, for sparser labels, in the next
// round. A few rounds always end it.
#ifndef VARNO_PLOT_LABEL_SETTLING_H_
#define VARNO_PLOT_LABEL_SETTLING_H_

#include <functional>

#include "plot/plot_transform.h"

namespace varno {

// What the toolkit does for a round.
struct LabelLayout {
  // The plot's rectangle as laid out now.
  std::function<PlotArea()> plot;
  // Shows the view for `plot` and places both axes' labels, each label
  // taking `time_room` (`value_room`) times its size; lays the chart out
  // again when the labels changed.
  std::function<void(const PlotArea& plot, double time_room, double value_room)> show;
  // Whether an axis (the value axis: `value`) had to shorten a label.
  std::function<bool(bool value)> truncated;
};

inline constexpr int kLabelRounds = 8;

void SettleLabels(const LabelLayout& layout);

}  // namespace varno

#endif  // VARNO_PLOT_LABEL_SETTLING_H_
