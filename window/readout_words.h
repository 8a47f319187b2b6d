// What the read-out says now, in the window's words: its header (the hours
// in the time axis' form, then their time stamps on a line of their own
// when there are any) and, for each shown series in legend order, its row
// (title, value in the current locale, colour). The rows are
// plot/readout_rows.h's; the screen reader is told the same words
// (window/chart_accessible.h).
#ifndef VARNO_WINDOW_READOUT_WORDS_H_
#define VARNO_WINDOW_READOUT_WORDS_H_

#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "plot/readout_rows.h"
#include "window/chart_readout.h"
#include "window/chart_series.h"

namespace varno {

class ReadoutWords {
 public:
  // The time stamp of an hour (nothing: none).
  using HourStampFunction = std::function<std::optional<QString>(int hour)>;
  void SetHourStamps(HourStampFunction stamps) { hour_stamps_ = std::move(stamps); }
  std::optional<QString> HourStamp(int hour) const {
    return hour_stamps_ ? hour_stamps_(hour) : std::nullopt;
  }

  // The words for the pointer at `place` over `series`; false (and no
  // words) when there are none.
  bool Assemble(const ChartSeries& series, const ReadoutPlace& place);
  void Clear();

  const QString& Header() const { return header_; }
  // What the row of `series` says; empty when it has none.
  QString Value(const TLineSeries* series) const;
  const std::vector<ChartReadout::Row>& Rows() const { return rows_; }
  // Where the cursor line stands, in chart pixels.
  double CursorX() const { return cursor_x_; }

 private:
  // "\n" and the stamps of the hours named (one, or "first – last"); empty
  // without a stamp.
  QString StampLine(double x_first, double x_last) const;

  HourStampFunction hour_stamps_;
  QString header_;
  std::vector<ChartReadout::Row> rows_;
  std::vector<const TLineSeries*> row_series_;  // whose each row is
  double cursor_x_ = 0;
};

}  // namespace varno

#endif  // VARNO_WINDOW_READOUT_WORDS_H_
