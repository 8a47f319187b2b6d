// The chart as a picture, copied or saved: as it is shown (zoom, hidden
// series) but without the read-out and the zoom rectangle, which are for
// the screen only (window/chart_picture.h). Saved as PNG, SVG or PDF, chosen by
// the file name's ending, at the size shown, twice as large, or laid out on
// an A4 page in landscape (plot/image_geometry.h).
#ifndef VARNO_WINDOW_CHART_EXPORT_H_
#define VARNO_WINDOW_CHART_EXPORT_H_

#include <QImage>
#include <QString>
#include <functional>
#include <utility>

#include "plot/image_geometry.h"

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace varno {

class TChart;

// The picture at the screen's pixel density.
QImage ChartImage(TChart& chart);
// Puts ChartImage() on the clipboard.
void CopyChartImage(TChart& chart);
// Writes the picture to `path` in the format its ending names (".png",
// ".svg" or ".pdf", in any case; window/image_export.h) at `size`. Any
// other name is refused and nothing is written. False, with `error` set
// ("the name must end in .png, .svg or .pdf"), on failure.
bool SaveChartImage(TChart& chart, const QString& path, ImageSize size = ImageSize::kAsShown,
                    QString* error = nullptr);
// Asks for a file name and a size (AskImageFileName), then saves; a
// failure or a refused name is shown in a box ("Cannot save <path>:
// <why>.").
void SaveChartImageAs(TChart& chart);

// What the user asked to save: the file and the size. A bare path asks for
// the size shown.
struct ImageRequest {
  ImageRequest(QString path_ = QString(), ImageSize size_ = ImageSize::kAsShown)
      : path(std::move(path_)), size(size_) {}
  QString path;
  ImageSize size;
};

// Where SaveChartImageAs gets its request (an empty path: cancelled): a
// save dialog for PNG, SVG or PDF with a choice of size; tests replace it
// so that no dialog blocks.
using ImageFileFunction = std::function<ImageRequest(QWidget* parent)>;
ImageFileFunction& AskImageFileName();
// That dialog, titled "Save image": Qt's own file dialog (PNG, SVG or PDF,
// the ending following the type chosen) with a "Size:" row below.
ImageRequest AskForImageFile(QWidget* parent);

}  // namespace varno

#endif  // VARNO_WINDOW_CHART_EXPORT_H_
