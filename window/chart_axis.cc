#include "window/chart_axis.h"

#include <QCategoryAxis>
#include <QFontMetricsF>
#include <QLocale>
#include <QPen>

#include "plot/axis_label_values.h"
#include "window/axis_labels.h"

namespace varno {

TChartAxis::TChartAxis() : axis_(new QCategoryAxis) {
  axis_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  axis_->setRange(minimum_, maximum_);
  axis_->setTitleBrush(QBrush(Qt::black));
  axis_->setLabelsColor(Qt::black);
  axis_->setLinePen(QPen(Qt::black, 1));
  axis_->setGridLinePen(QPen(QColor(192, 192, 192), 1, Qt::DotLine));
  axis_->setMinorGridLineVisible(false);
}

void TChartAxis::SetTitle(const QString& title) { axis_->setTitleText(title); }

QString TChartAxis::Title() const { return axis_->titleText(); }

void TChartAxis::SetFont(const QFont& font) {
  axis_->setLabelsFont(font);
  axis_->setTitleFont(font);
}

void TChartAxis::SetMinMax(double minimum, double maximum) {
  minimum_ = minimum;
  maximum_ = maximum;
  if (axis_->min() != minimum || axis_->max() != maximum) axis_->setRange(minimum, maximum);
}

bool TChartAxis::LabelsTruncated() const { return axis_->labelsTruncated(); }

bool TChartAxis::Relabel(double length, bool vertical, double room) {
  const QLocale locale;  // the user's, unless the program chose another
  const QFontMetricsF metrics(axis_->labelsFont());
  const auto extent = [&](double v) {
    return room *
           (vertical ? metrics.height() : metrics.horizontalAdvance(FormatAxisValue(v, locale)));
  };
  std::vector<double> values = AxisLabelValues(minimum_, maximum_, length, Increment, extent);
  std::vector<QString> texts;
  texts.reserve(values.size());
  for (const double v : values) texts.push_back(FormatAxisValue(v, locale));
  if (values == label_values_ && texts == label_texts_ && axis_->startValue() == minimum_) {
    return false;
  }
  label_values_ = std::move(values);
  label_texts_ = std::move(texts);
  // The labels are the categories' end values; they must rise strictly and
  // their texts are unique, since no step is finer than the format prints.
  for (const QString& label : axis_->categoriesLabels()) axis_->remove(label);
  axis_->setStartValue(minimum_);
  for (std::size_t k = 0; k < label_values_.size(); ++k) {
    axis_->append(label_texts_[k], label_values_[k]);
  }
  // An axis without a label is not laid out again by the toolkit: its line
  // would stay where the labels had put it while the plot, and the curves
  // with it, take their room. An empty label at the axis' start keeps it in
  // step; its grid line lies under the other axis.
  if (label_values_.empty()) axis_->append(QStringLiteral(" "), minimum_);
  return true;
}

}  // namespace varno
