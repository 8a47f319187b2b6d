// The classes' curves as the page charts them: hours 1 to n as X, each
// class's m as floats with its min/max summary, and whether the user shows
// it. What the controller and the read-out read of them is their
// ReadoutSeries.
#ifndef VARNO_PLOT_CLASS_CURVES_H_
#define VARNO_PLOT_CLASS_CURVES_H_

#include <cstddef>
#include <vector>

#include "plot/min_max_summary.h"
#include "plot/readout_rows.h"

namespace varno {

class ClassCurves {
 public:
  // `classes` curves over `hours` hours, all shown; a class's values are
  // made (m 0) when first asked for, so that a front end can fill and
  // summarise one class at a time.
  void Reset(std::size_t classes, std::size_t hours);
  // Class c's values, hour 1 first, to be filled before Summarise.
  float* Values(std::size_t c);
  // Builds class c's summary, or every class's; call once its values are in.
  void Summarise(std::size_t c);
  void Summarise();

  std::size_t Classes() const { return values_.size(); }
  std::size_t HourCount() const { return hours_; }
  bool Shown(std::size_t c) const { return shown_[c]; }
  void SetShown(std::size_t c, bool shown) { shown_[c] = shown; }
  std::vector<ReadoutSeries> Series() const;
  // Class c's hours, values and their summary (plot/envelope.h reads them).
  ValueColumn Hours() const { return ValueColumn::Consecutive(1, hours_); }
  ValueColumn Column(std::size_t c) const { return ValueColumn(values_[c]); }
  const MinMaxSummary& Summary(std::size_t c) const { return summaries_[c]; }

 private:
  std::size_t hours_ = 0;
  std::vector<std::vector<float>> values_;
  std::vector<MinMaxSummary> summaries_;
  std::vector<bool> shown_;
};

}  // namespace varno

#endif  // VARNO_PLOT_CLASS_CURVES_H_
