// The chart written to a picture file of a given format and geometry
// (plot/image_geometry.h): PNG through Qt's image writer; SVG through its SVG
// generator and PDF through its PDF writer, vector lines and real text. In
// those two the program draws the curves itself, cut to the plot (the SVG
// generator keeps no clip) and joined at the width the screen draws (the
// toolkit strokes each segment on its own, a hairline in a PDF).
#ifndef VARNO_WINDOW_IMAGE_EXPORT_H_
#define VARNO_WINDOW_IMAGE_EXPORT_H_

#include <QImage>
#include <QString>

#include "plot/image_geometry.h"

namespace varno {

class TChart;

// The chart laid out at the geometry's size, as a raster of that size times
// its scale (device pixel ratio: the scale), its curves a layout pixel wide.
QImage ChartRaster(TChart& chart, const ImageGeometry& geometry);

// Writes `path` in `format` (not kUnknown) at `size`: the chart as shown
// on screen (its size, zoom and hidden series) laid out at the geometry
// GeometryOf gives; a PDF's page is the picture's size, or A4 in
// landscape, and an A4 PNG says 300 dots per inch. False, with `error` set, when the file cannot be
// written.
bool WriteChartImage(TChart& chart, const QString& path, ImageFormat format, ImageSize size,
                     QString* error);

}  // namespace varno

#endif  // VARNO_WINDOW_IMAGE_EXPORT_H_
