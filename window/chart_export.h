// The chart as a picture, copied or saved: as it is shown (size, zoom,
// hidden series) but without the read-out and the zoom rectangle, which
// are for the screen only (TChart::RenderChart).
#ifndef VARNO_WINDOW_CHART_EXPORT_H_
#define VARNO_WINDOW_CHART_EXPORT_H_

#include <QImage>
#include <QString>
#include <functional>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace varno {

class TChart;

// The picture at the screen's pixel density.
QImage ChartImage(TChart& chart);
// Puts ChartImage() on the clipboard.
void CopyChartImage(TChart& chart);
// Writes the picture to `path`: SVG (vector lines and text) when the name
// ends in ".svg", PNG otherwise. False, with `error` set, on failure.
bool SaveChartImage(TChart& chart, const QString& path, QString* error = nullptr);
// Asks for a file name (AskImageFileName), then saves; a failure is shown
// in a box ("Cannot save <path>: <why>.").
void SaveChartImageAs(TChart& chart);

// Where SaveChartImageAs gets its file name (empty: cancelled): a save
// dialog for PNG or SVG; tests replace it so that no dialog blocks.
using ImageFileFunction = std::function<QString(QWidget* parent)>;
ImageFileFunction& AskImageFileName();

}  // namespace varno

#endif  // VARNO_WINDOW_CHART_EXPORT_H_
