#include "window/line_series.h"

#include <QLineSeries>
#include <QList>
#include <QPointF>
#include <QThread>
#include <algorithm>
#include <cmath>

#include "plot/envelope.h"
#include "window/chart.h"

namespace varno {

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
  count_ = 0;
  reads_in_place_ = false;
  in_place_ = ValueColumn();
  append_compact_ = false;
  steps_ = true;
  x_first_ = 0;
  std::vector<double>().swap(x_doubles_);
  floats_ = true;
  std::vector<float>().swap(y_floats_);
  std::vector<double>().swap(y_doubles_);
  std::vector<QString>().swap(labels_);
  std::vector<TColor>().swap(colors_);
  Changed();
}

void TLineSeries::ReadColumn(double x_first, const float* values, std::size_t stride,
                             std::size_t count) {
  Clear();
  if (count == 0) return;
  x_first_ = x_first;
  count_ = count;
  reads_in_place_ = true;
  in_place_ = ValueColumn::Strided(values, stride, count);
  Changed();
}

void TLineSeries::CopyInPlace() {
  std::vector<float> ys;
  ys.reserve(std::max(count_ + 1, y_floats_.capacity()));
  for (std::size_t i = 0; i < count_; ++i) ys.push_back(static_cast<float>(in_place_[i]));
  y_floats_ = std::move(ys);
  reads_in_place_ = false;
  in_place_ = ValueColumn();
}

void TLineSeries::Reserve(std::size_t count) {
  if (!steps_) x_doubles_.reserve(count);
  if (floats_) {
    y_floats_.reserve(count);
  } else {
    y_doubles_.reserve(count);
  }
}

namespace {

// Room for one more element, growing as push_back would; raises before
// anything has changed.
template <typename T>
void RoomForOne(std::vector<T>& v) {
  if (v.size() == v.capacity()) v.reserve(std::max<std::size_t>(2 * v.capacity(), 1));
}

}  // namespace

void TLineSeries::ExpandX() {
  // As much room as the Y values have: a reserved series stays reserved.
  std::vector<double> xs;
  xs.reserve(std::max(count_ + 1, floats_ ? y_floats_.capacity() : y_doubles_.capacity()));
  for (std::size_t i = 0; i < count_; ++i) xs.push_back(Steps{x_first_}[i]);
  x_doubles_ = std::move(xs);
  steps_ = false;
  append_compact_ = false;
}

void TLineSeries::ExpandY() {
  std::vector<double> ys;
  ys.reserve(std::max(count_ + 1, y_floats_.capacity()));
  for (std::size_t i = 0; i < count_; ++i) ys.push_back(static_cast<double>(y_floats_[i]));
  y_doubles_ = std::move(ys);
  std::vector<float>().swap(y_floats_);
  floats_ = false;
  append_compact_ = false;
}

int TLineSeries::AddPoint(double x, double y, const QString& label, TColor color) {
  // Points read in place become the series' own first (every column a
  // series reads in place is floats).
  if (reads_in_place_) CopyInPlace();
  // Points stay in ascending X; a point with an X already present goes after
  // the ones there.
  const bool plain = label.isEmpty() && color == clTeeColor && labels_.empty() && colors_.empty();
  const std::size_t index =
      plain && (count_ == 0 || x >= X(count_ - 1)) ? count_ : XValues().UpperBound(0, count_, x);
  // The first X starts the consecutive values when it comes back from them
  // (first + 0: not -0.0) and is finite, so that they ascend.
  const bool x_fits = index == count_ && (count_ == 0 ? std::isfinite(x) && SameBits(Steps{x}[0], x)
                                                      : SameBits(x, Steps{x_first_}[count_]));
  const float y_float = static_cast<float>(y);
  const bool y_fits = SameBits(static_cast<double>(y_float), y);

  // Everything that can fail (memory) comes first: a refusal leaves the
  // points as they were (a column may have turned into doubles).
  if (steps_ && !x_fits) ExpandX();
  if (floats_ && !y_fits) ExpandY();
  if (!steps_) RoomForOne(x_doubles_);
  if (floats_) {
    RoomForOne(y_floats_);
  } else {
    RoomForOne(y_doubles_);
  }
  const bool with_label = !label.isEmpty() || !labels_.empty();
  const bool with_color = color != clTeeColor || !colors_.empty();
  if (with_label) {
    if (labels_.empty()) {
      labels_.reserve(count_ + 1);
    } else {
      RoomForOne(labels_);
    }
  }
  if (with_color) {
    if (colors_.empty()) {
      colors_.reserve(count_ + 1);
    } else {
      RoomForOne(colors_);
    }
  }

  const auto at = static_cast<std::ptrdiff_t>(index);
  if (steps_) {
    if (count_ == 0) x_first_ = x;
  } else {
    x_doubles_.insert(x_doubles_.begin() + at, x);
  }
  if (floats_) {
    y_floats_.insert(y_floats_.begin() + at, y_float);
  } else {
    y_doubles_.insert(y_doubles_.begin() + at, y);
  }
  if (with_label) {
    labels_.resize(count_);
    labels_.insert(labels_.begin() + at, label);
  }
  if (with_color) {
    colors_.resize(count_, clTeeColor);
    colors_.insert(colors_.begin() + at, color);
  }
  ++count_;
  append_compact_ = steps_ && floats_ && labels_.empty() && colors_.empty();
  Changed();
  return static_cast<int>(index);
}

std::size_t TLineSeries::PointBytes() const {
  return x_doubles_.capacity() * sizeof(double) + y_floats_.capacity() * sizeof(float) +
         y_doubles_.capacity() * sizeof(double) + labels_.capacity() * sizeof(QString) +
         colors_.capacity() * sizeof(TColor);
}

QString TLineSeries::Label(int index) const {
  return labels_.empty() ? QString() : labels_.at(static_cast<std::size_t>(index));
}

TColor TLineSeries::ValueColor(int index) const {
  return colors_.empty() ? clTeeColor : colors_.at(static_cast<std::size_t>(index));
}

void TLineSeries::NotifyChart() {
  // A second thread may add points only while the series is off screen;
  // on screen the chart is told, and the
  // toolkit's objects belong to the window's thread.
  Q_ASSERT_X(QThread::currentThread() == chart_->thread(), "TLineSeries::AddXY",
             "points added off the window's thread while the chart is on screen");
  chart_->SeriesPointsChanged();
}

const MinMaxSummary& TLineSeries::Summary() {
  if (summary_version_ != version_) {
    summary_.Build(YValues());
    summary_version_ = version_;
  }
  return summary_;
}

bool TLineSeries::Extents(double& x_min, double& x_max, double& y_min, double& y_max) {
  if (count_ == 0) return false;
  const Extremes e = Summary().Query(YValues(), 0, count_);
  x_min = X(0);
  x_max = X(count_ - 1);
  y_min = Y(e.min);
  y_max = Y(e.max);
  return true;
}

Extremes TLineSeries::ExtremesBetween(std::size_t first, std::size_t last) {
  return Summary().Query(YValues(), first, last + 1);
}

void TLineSeries::ShowRange(double x_lo, double x_hi, int columns) {
  const Drawn wanted{x_lo, x_hi, columns, version_, visible_};
  if (wanted == drawn_) return;
  if (!visible_) {
    shown_->clear();
    drawn_ = wanted;
    return;
  }
  const std::vector<std::size_t> indices =
      EnvelopeIndices(XValues(), YValues(), Summary(), x_lo, x_hi, columns);
  QList<QPointF> points;
  points.reserve(static_cast<qsizetype>(indices.size()));
  for (const std::size_t i : indices) points.append(QPointF(X(i), Y(i)));
  shown_->replace(points);
  drawn_ = wanted;
}

}  // namespace varno
