// What the read-out says besides its rows: the time stamps of the hours it
// names, and its words as a screen reader is told them
// (window/chart_accessible.h).
#include <cmath>

#include "window/chart.h"

namespace varno {

namespace {

const char16_t kDash[] = u" \u2013 ";

}  // namespace

QString TChart::StampLine(double x_first, double x_last) const {
  const std::optional<QString> first = HourStamp(static_cast<int>(std::lround(x_first)));
  if (!first) return QString();
  if (x_last == x_first) return u'\n' + *first;
  const std::optional<QString> last = HourStamp(static_cast<int>(std::lround(x_last)));
  return last ? u'\n' + *first + QString::fromUtf16(kDash) + *last : QString();
}

QString TChart::ReadoutHeader() const { return readout_header_; }

QString TChart::ReadoutValue(const TLineSeries* series) const {
  for (const auto& [s, value] : readout_values_) {
    if (s == series) return value;
  }
  return QString();
}

}  // namespace varno
