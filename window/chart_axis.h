// One axis of the chart: its title, its range (from the data while
// automatic, or set by a zoom) and its labels, which it places and words
// itself in the "#,##0.###" form of the current locale.
#ifndef VARNO_WINDOW_CHART_AXIS_H_
#define VARNO_WINDOW_CHART_AXIS_H_

#include <QFont>
#include <QString>
#include <vector>

QT_BEGIN_NAMESPACE
class QCategoryAxis;
QT_END_NAMESPACE

namespace varno {

class TChartAxis {
 public:
  // The shown axis; the chart takes it over when it attaches it.
  TChartAxis();
  TChartAxis(const TChartAxis&) = delete;
  TChartAxis& operator=(const TChartAxis&) = delete;

  QCategoryAxis* Shown() const { return axis_; }

  void SetTitle(const QString& title);
  QString Title() const;
  void SetFont(const QFont& font);

  double Increment = 0;   // labels at steps of at least this much
  int MaximumOffset = 0;  // pixels left free beyond the largest value
  bool Automatic = true;  // the range follows the data; a zoom clears it

  double Minimum() const { return minimum_; }
  double Maximum() const { return maximum_; }
  void SetMinMax(double minimum, double maximum);

  // Places and words the labels for an axis `length` pixels long (height
  // for a vertical axis, width otherwise), each label taking `room` times
  // its own size. Returns true when they changed.
  bool Relabel(double length, bool vertical, double room = 1.0);
  // True when the view had to shorten a label for lack of room.
  bool LabelsTruncated() const;

  // The labels shown now, in ascending value order.
  const std::vector<double>& LabelValues() const { return label_values_; }
  const std::vector<QString>& LabelTexts() const { return label_texts_; }

 private:
  QCategoryAxis* axis_;
  double minimum_ = 0;
  double maximum_ = 1;
  std::vector<double> label_values_;
  std::vector<QString> label_texts_;
};

}  // namespace varno

#endif  // VARNO_WINDOW_CHART_AXIS_H_
