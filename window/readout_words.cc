/*
 * Builds the read-out's header and rows from AssembleReadout, turning series indices into titles,
 * colours and locale-formatted values. It keeps each row's series alongside so that Value can look
 * a row up.
 */
#include "window/readout_words.h"

#include <QLineSeries>
#include <QLocale>
#include <QPen>
#include <cmath>

#include "window/axis_labels.h"

namespace varno {

namespace {

const char16_t kDash[] = u" \u2013 ";

}  // namespace

bool ReadoutWords::Assemble(const ChartSeries& series, const ReadoutPlace& place) {
  // Cleared first, so a false return leaves no header and no rows.
  Clear();
  const QLocale locale;
  const ReadoutFormats formats{
      [&locale](double x) { return FormatAxisValue(x, locale).toStdString(); },
      [&locale](double y) { return FormatReadoutValue(y, locale).toStdString(); }};
  ReadoutRows words;
  if (!AssembleReadout(series.AsRead(), place, formats, words)) return false;
  for (const ReadoutRow& row : words.rows) {
    const TLineSeries* s = series.At(static_cast<int>(row.series));
    rows_.push_back({s->Title(), QString::fromStdString(row.value), s->Shown()->pen().color()});
    // row_series_ stays parallel to rows_, index by index, which Value relies on.
    row_series_.push_back(s);
  }
  header_ = QString::fromStdString(words.header) + StampLine(words.x_first, words.x_last);
  cursor_x_ = words.cursor_x;
  return true;
}

void ReadoutWords::Clear() {
  header_.clear();
  rows_.clear();
  row_series_.clear();
}

QString ReadoutWords::Value(const TLineSeries* series) const {
  for (std::size_t k = 0; k < rows_.size(); ++k) {
    if (row_series_[k] == series) return rows_[k].value;
  }
  return QString();
}

QString ReadoutWords::StampLine(double x_first, double x_last) const {
  // Hours are rounded to the nearest whole one, so 41.6 is stamped as hour 42; without a first
  // stamp there is no line.
  const std::optional<QString> first = HourStamp(static_cast<int>(std::lround(x_first)));
  if (!first) return QString();
  if (x_last == x_first) return u'\n' + *first;
  const std::optional<QString> last = HourStamp(static_cast<int>(std::lround(x_last)));
  // A missing last stamp drops the whole line rather than showing half a range.
  return last ? u'\n' + *first + QString::fromUtf16(kDash) + *last : QString();
}

}  // namespace varno
