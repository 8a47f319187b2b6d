/*
 * Implements a series that keeps its points in parallel X and Y arrays sorted by X, with optional
 * per-point labels and colours, plus a QLineSeries for display. Every point change bumps a
 * version. The min/max summary is rebuilt only when that version has moved, and ShowRange redraws
 * only when the range, columns, version or visibility differ from the last draw. Colour, activity
 * and point changes are reported to the owning chart.
 */
#include "app/line_series.h"

#include <QLineSeries>
#include <QList>
#include <QPointF>
#include <algorithm>

#include "app/chart.h"
#include "plot/envelope.h"

namespace varno {

// shown_ must exist before AdoptSeries, because the chart attaches it to itself straight away.
TLineSeries::TLineSeries(TChart* chart) : chart_(chart), shown_(new QLineSeries) {
  shown_->setPointsVisible(false);
  shown_->setPointLabelsVisible(false);
  chart_->AdoptSeries(this);
}

TLineSeries::~TLineSeries() {
  // Attached, the shown series belongs to the chart's view; take it back.
  chart_->ReleaseShown(this);
  delete shown_;
}

QString TLineSeries::Title() const { return shown_->name(); }

void TLineSeries::SetTitle(const QString& title) { shown_->setName(title); }

void TLineSeries::SetSeriesColor(TColor color) {
  color_ = color;
  chart_->SeriesStyleChanged(this);
}

void TLineSeries::SetActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  chart_->SeriesActiveChanged();
}

void TLineSeries::SetVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  chart_->SeriesVisibleChanged(this);
}

void TLineSeries::Clear() {
  // Swapping with empty vectors also frees their capacity, which clear would keep.
  std::vector<double>().swap(x_);
  std::vector<double>().swap(y_);
  std::vector<QString>().swap(labels_);
  std::vector<TColor>().swap(colors_);
  Changed();
}

void TLineSeries::Reserve(std::size_t count) {
  x_.reserve(count);
  y_.reserve(count);
}

int TLineSeries::InsertXY(double x, double y, const QString& label, TColor color) {
  // Points stay in ascending X; a point with an X already present goes after
  // the ones there.
  const auto at = std::upper_bound(x_.begin(), x_.end(), x);
  const std::ptrdiff_t index = at - x_.begin();
  x_.insert(at, x);
  y_.insert(y_.begin() + index, y);
  // Labels start lazily: with 3 points, the first labelled point backfills 3 empty labels and then
  // inserts its own, giving 4.
  if (!label.isEmpty() && labels_.empty()) labels_.resize(x_.size() - 1);
  if (!labels_.empty()) labels_.insert(labels_.begin() + index, label);
  // Colours likewise start lazily, and the earlier points are backfilled with clTeeColor.
  if (color != clTeeColor && colors_.empty()) colors_.resize(x_.size() - 1, clTeeColor);
  if (!colors_.empty()) colors_.insert(colors_.begin() + index, color);
  Changed();
  return static_cast<int>(index);
}

QString TLineSeries::Label(int index) const {
  return labels_.empty() ? QString() : labels_.at(static_cast<std::size_t>(index));
}

TColor TLineSeries::ValueColor(int index) const {
  return colors_.empty() ? clTeeColor : colors_.at(static_cast<std::size_t>(index));
}

void TLineSeries::NotifyChart() { chart_->SeriesPointsChanged(); }

const MinMaxSummary& TLineSeries::Summary() {
  // summary_version_ starts at all ones, so the first call always builds.
  if (summary_version_ != version_) {
    summary_.Build(y_.data(), y_.size());
    summary_version_ = version_;
  }
  return summary_;
}

bool TLineSeries::Extents(double& x_min, double& x_max, double& y_min, double& y_max) {
  if (x_.empty()) return false;
  // X extents come from the array ends because X is kept sorted.
  const Extremes e = Summary().Query(y_.data(), 0, y_.size());
  x_min = x_.front();
  x_max = x_.back();
  y_min = y_[e.min];
  y_max = y_[e.max];
  return true;
}

Extremes TLineSeries::ExtremesBetween(std::size_t first, std::size_t last) {
  // Query takes an end one past the last point, hence last + 1.
  return Summary().Query(y_.data(), first, last + 1);
}

void TLineSeries::ShowRange(double x_lo, double x_hi, int columns) {
  const Drawn wanted{x_lo, x_hi, columns, version_, visible_};
  // Redraw sets columns to -1, which Refresh never passes, so the comparison fails and the next
  // call draws.
  if (wanted == drawn_) return;
  if (!visible_) {
    shown_->clear();
    drawn_ = wanted;
    return;
  }
  const std::vector<std::size_t> indices = EnvelopeIndices(x_, y_, Summary(), x_lo, x_hi, columns);
  QList<QPointF> points;
  points.reserve(static_cast<qsizetype>(indices.size()));
  for (const std::size_t i : indices) points.append(QPointF(x_[i], y_[i]));
  shown_->replace(points);
  drawn_ = wanted;
}

}  // namespace varno
