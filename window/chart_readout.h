// The read-out drawn over the plot while the pointer is on it: a vertical
// cursor line at the hour (or pixel column) it names, and a small label
// near the pointer with the hour (or the hours of the column), their time
// stamps on a second line of the header when there are any, and one row
// per shown series, in the series' colour, in legend order. The label is
// kept inside the plot and moves to the cursor's left near the right edge.
#ifndef VARNO_WINDOW_CHART_READOUT_H_
#define VARNO_WINDOW_CHART_READOUT_H_

#include <QColor>
#include <QFont>
#include <QGraphicsItem>
#include <QRectF>
#include <QString>
#include <vector>

namespace varno {

class ChartReadout : public QGraphicsItem {
 public:
  struct Row {
    QString title;
    QString value;  // one value, or "min – max" over several hours
    QColor color;
  };

  ChartReadout();

  void SetFont(const QFont& font);
  // Shows the cursor line at `cursor_x` across `plot` and the label near
  // `pointer`, all in the coordinates of the item's parent.
  void Show(const QRectF& plot, double cursor_x, const QPointF& pointer, const QString& header,
            std::vector<Row> rows);
  void Hide() { setVisible(false); }

  // The label's words: the header, then "title<TAB>value" per row, one line
  // each.
  QString Text() const;
  QRectF LabelRect() const { return label_; }
  double CursorX() const { return cursor_x_; }

  QRectF boundingRect() const override;
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

 private:
  QFont font_;
  QFont bold_;
  QRectF plot_;
  double cursor_x_ = 0;
  QRectF label_;
  double title_width_ = 0;
  QString header_;
  std::vector<Row> rows_;
};

}  // namespace varno

#endif  // VARNO_WINDOW_CHART_READOUT_H_
