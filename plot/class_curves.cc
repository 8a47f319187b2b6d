/*
 * Keeps each class's hourly m values and their min/max summaries, and hands them out as
 * ReadoutSeries whose range queries go through those summaries.
 */
#include "plot/class_curves.h"

namespace varno {

void ClassCurves::Reset(std::size_t classes, std::size_t hours) {
  hours_ = hours;
  values_.assign(classes, std::vector<float>());
  summaries_.assign(classes, MinMaxSummary());
  shown_.assign(classes, true);
}

// Resizing on every call gives a new class hours_ zeroed values and keeps the pointer good for
// hours_ floats.
float* ClassCurves::Values(std::size_t c) {
  values_[c].resize(hours_);
  return values_[c].data();
}

// Resized again so that a class whose values were never asked for is summarised as hours_ zeros.
void ClassCurves::Summarise(std::size_t c) {
  values_[c].resize(hours_);
  summaries_[c].Build(ValueColumn(values_[c]));
}

void ClassCurves::Summarise() {
  for (std::size_t c = 0; c < values_.size(); ++c) Summarise(c);
}

std::vector<ReadoutSeries> ClassCurves::Series() const {
  std::vector<ReadoutSeries> series;
  series.reserve(values_.size());
  for (std::size_t c = 0; c < values_.size(); ++c) {
    const ValueColumn ys(values_[c]);
    const MinMaxSummary* summary = &summaries_[c];
    series.push_back({shown_[c], ValueColumn::Consecutive(1, hours_), ys,
                      [summary, ys](std::size_t first, std::size_t last) {
                        return summary->Query(ys, first, last + 1);
                      }});
  }
  return series;
}

}  // namespace varno
