/*
 * Lays out and paints the read-out item. Show stores the plot, cursor, header and rows, measures
 * the label with the fonts SetFont set, and places it; paint then draws only from those stored
 * fields. SetFont therefore has to come before Show, because both the measuring and the drawing
 * use font_ and bold_. boundingRect covers the cursor line and the label together, so one repaint
 * refreshes both. Text gives the same words as plain text.
 */
#include "window/chart_readout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QStringList>
#include <algorithm>

namespace varno {

namespace {

constexpr double kPadding = 4;      // inside the label's frame
constexpr double kSwatch = 12;      // the short line in the series' colour
constexpr double kGap = 8;          // between swatch, title and value
constexpr double kFromCursor = 12;  // label to cursor line, and to pointer

}  // namespace

ChartReadout::ChartReadout() {
  setVisible(false);
  setZValue(1e6 - 1);  // over the series, under the zoom rectangle
  // With no accepted buttons, the item takes no mouse presses, so they go on to the items beneath
  // it.
  setAcceptedMouseButtons(Qt::NoButton);
  setAcceptHoverEvents(false);
}

void ChartReadout::SetFont(const QFont& font) {
  font_ = font;
  bold_ = font;
  bold_.setBold(true);
}

void ChartReadout::Show(const QRectF& plot, double cursor_x, const QPointF& pointer,
                        const QString& header, std::vector<Row> rows) {
  // This must come before plot_, cursor_x_ and label_ change, because boundingRect is built from
  // them; otherwise the scene could keep the old area and leave traces of the previous label.
  prepareGeometryChange();
  plot_ = plot;
  cursor_x_ = cursor_x;
  header_ = header;
  rows_ = std::move(rows);

  const QFontMetricsF plain(font_);
  const QFontMetricsF bold(bold_);
  title_width_ = 0;
  double value_width = 0;
  for (const Row& row : rows_) {
    title_width_ = std::max(title_width_, plain.horizontalAdvance(row.title));
    value_width = std::max(value_width, bold.horizontalAdvance(row.value));
  }
  // For example, a swatch of 12, a gap of 8, a widest title of 50, a gap of 8 and a widest value
  // of 30 give a row width of 108.
  const double row_width = kSwatch + kGap + title_width_ + kGap + value_width;
  // The header's first line (the hours) in bold, a further one (their time
  // stamps) plain.
  const QStringList header_lines = header_.split(u'\n');
  double header_width = 0;
  for (qsizetype k = 0; k < header_lines.size(); ++k) {
    header_width =
        std::max(header_width, (k == 0 ? bold : plain).horizontalAdvance(header_lines[k]));
  }
  const double width = 2 * kPadding + std::max(header_width, row_width);
  const double line = std::max(plain.height(), bold.height());
  // Each header line and each row takes one line height of whichever font is taller. With two
  // header lines, three rows and a line of 15, the height is 8 + 15 × 5 = 83.
  const double height =
      2 * kPadding +
      line * static_cast<double>(rows_.size() + static_cast<std::size_t>(header_lines.size()));

  // Right of the cursor where it fits, else left of it; below the pointer
  // where it fits, else above; always inside the plot.
  double x = cursor_x + kFromCursor;
  // For example, with the plot's right edge at 500, the cursor at 450 and a width of 108, x = 462
  // would end at 570, so the label moves to 450 − 12 − 108 = 330.
  if (x + width > plot.right()) x = cursor_x - kFromCursor - width;
  // The clamp applies max last, so a label wider than the plot starts at the plot's left edge.
  x = std::max(plot.left(), std::min(x, plot.right() - width));
  double y = pointer.y() + kFromCursor;
  if (y + height > plot.bottom()) y = pointer.y() - kFromCursor - height;
  // As for x: a label taller than the plot is pinned to the plot's top.
  y = std::max(plot.top(), std::min(y, plot.bottom() - height));
  label_ = QRectF(x, y, width, height);
  setVisible(true);
  update();
}

QString ChartReadout::Text() const {
  QString text = header_;
  for (const Row& row : rows_) text += u'\n' + row.title + u'\t' + row.value;
  return text;
}

QRectF ChartReadout::boundingRect() const {
  // The cursor line counts as 2 px wide around cursor_x_. The extra pixel on every side covers the
  // 1 px pens of the line and the frame.
  const QRectF cursor(cursor_x_ - 1, plot_.top(), 2, plot_.height());
  return cursor.united(label_).adjusted(-1, -1, 1, 1);
}

void ChartReadout::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
  painter->save();
  painter->setPen(QPen(QColor(64, 80, 96), 1));  // a slate grey no text is drawn in
  painter->drawLine(QPointF(cursor_x_, plot_.top()), QPointF(cursor_x_, plot_.bottom()));

  painter->setBrush(QColor(255, 255, 255, 235));
  painter->setPen(QPen(QColor(160, 160, 160), 1));
  painter->drawRect(label_);

  const QFontMetricsF plain(font_);
  const QFontMetricsF bold(bold_);
  const double line = std::max(plain.height(), bold.height());
  const double left = label_.left() + kPadding;
  double top = label_.top() + kPadding;
  painter->setPen(Qt::black);
  const QStringList header_lines = header_.split(u'\n');
  for (qsizetype k = 0; k < header_lines.size(); ++k) {
    if (k > 0) top += line;
    painter->setFont(k == 0 ? bold_ : font_);
    // Each line's baseline is its top plus the ascent of the font it is drawn in.
    painter->drawText(QPointF(left, top + (k == 0 ? bold : plain).ascent()), header_lines[k]);
  }
  for (const Row& row : rows_) {
    // The row first steps down one line, because top still marks the last header line.
    top += line;
    const double baseline = top + plain.ascent();
    painter->setPen(QPen(row.color, 2));
    const double middle = top + line / 2;
    painter->drawLine(QPointF(left, middle), QPointF(left + kSwatch, middle));
    painter->setFont(font_);
    const double title_x = left + kSwatch + kGap;
    painter->drawText(QPointF(title_x, baseline), row.title);
    painter->setFont(bold_);
    const double value_right = label_.right() - kPadding;
    // Values are right-aligned to the label's inner right edge, so they line up whatever each
    // title's width; the value width measured in Show keeps them clear of the titles.
    painter->drawText(QPointF(value_right - bold.horizontalAdvance(row.value), baseline),
                      row.value);
  }
  painter->restore();
}

}  // namespace varno
