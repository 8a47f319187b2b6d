// What the chart controller reads of the series, worked out from the series
// as the read-out reads them (plot/readout_rows.h): each shown series'
// first and last X and, from its min/max summary, its extremes. The window
// and the page both hand their series over in that form.
#ifndef VARNO_PLOT_SERIES_CHART_DATA_H_
#define VARNO_PLOT_SERIES_CHART_DATA_H_

#include <functional>
#include <vector>

#include "plot/chart_controller.h"
#include "plot/readout_rows.h"

namespace varno {

class SeriesChartData : public ChartData {
 public:
  // `series` gives the series as they are when asked, in legend order.
  using Source = std::function<std::vector<ReadoutSeries>()>;
  explicit SeriesChartData(Source series) : series_(std::move(series)) {}

  DataExtents Extents() const override;
  bool ValuesBetween(const ViewRange& x, ViewRange& y) const override;
  bool CursorHours(ViewRange& hours) const override;

 private:
  Source series_;
};

}  // namespace varno

#endif  // VARNO_PLOT_SERIES_CHART_DATA_H_
