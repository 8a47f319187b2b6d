/*
 * Wires and styles the legend markers Qt makes for active series, and finds where an entry is
 * drawn. ConnectLegend needs the series already on the chart, since only then do their markers
 * exist, and it ends by applying the look. Inactive series are skipped throughout.
 */
#include "window/chart_legend.h"

#include <QBrush>
#include <QChart>
#include <QGraphicsTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPen>

#include "plot/chart_design.h"

namespace varno {

void ConnectLegend(QChart* chart, QObject* context, const SeriesList& series) {
  // The legend makes new entries whenever series join the chart.
  for (const auto& own : series) {
    if (!own->Active()) continue;
    TLineSeries* s = own.get();
    // A click toggles the series; the connection lasts as long as both `context` and the marker.
    for (QLegendMarker* marker : chart->legend()->markers(s->Shown())) {
      QObject::connect(marker, &QLegendMarker::clicked, context,
                       [s] { s->SetVisible(!s->Visible()); });
    }
  }
  ApplyLegendLook(chart, series);
}

void ApplyLegendLook(QChart* chart, const SeriesList& series) {
  const QColor grey(kHiddenGrey.red, kHiddenGrey.green, kHiddenGrey.blue);
  const QColor text_grey(kHiddenTextGrey.red, kHiddenTextGrey.green, kHiddenTextGrey.blue);
  for (const auto& s : series) {
    if (!s->Active()) continue;
    const bool visible = s->Visible();
    // A hidden series gets a grey marker and grey label; a shown one its pen colour and black
    // text.
    const QColor color = visible ? s->Shown()->pen().color() : grey;
    for (QLegendMarker* marker : chart->legend()->markers(s->Shown())) {
      marker->setLabelBrush(QBrush(visible ? QColor(Qt::black) : text_grey));
      marker->setBrush(QBrush(color));
      marker->setPen(QPen(color));
    }
  }
}

QRectF LegendEntryRect(const QChart* chart, const TLineSeries* series) {
  // The legend's entries are Qt's own items; an entry is the parent of the
  // text item that holds the series' title.
  QList<QGraphicsItem*> items = chart->legend()->childItems();
  // Breadth-first: children are appended to the list being walked, and the index loop reaches
  // them; the first visible text item with the title wins.
  for (qsizetype k = 0; k < items.size(); ++k) {
    QGraphicsItem* item = items[k];
    items.append(item->childItems());
    const auto* text = qgraphicsitem_cast<const QGraphicsTextItem*>(item);
    if (text != nullptr && text->isVisible() && text->toPlainText() == series->Title() &&
        text->parentItem() != nullptr) {
      return chart->mapFromScene(text->parentItem()->sceneBoundingRect()).boundingRect();
    }
  }
  return QRectF();
}

}  // namespace varno
