/*
 * Writes the chart to a PNG, SVG or PDF file. Each writer sizes its surface from the geometry (the
 * layout size times the scale) and has RenderChartAt draw the layout into a target rectangle on
 * it: true is passed as its last argument for SVG and PDF, false for the raster. Every failure
 * goes through Fail, which fills the caller's error text when one is given and returns false.
 */
#include "window/image_export.h"

#include <QFile>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include "window/chart.h"
#include "window/chart_picture.h"

namespace varno {

namespace {

// SVG and PDF lengths: a layout pixel is 1/96 inch.
constexpr double kVectorDotsPerInch = 96;

// Returns false so that callers can write `return Fail(...)`; a null `error` is allowed and only
// the result is reported.
bool Fail(QString* error, const QString& why) {
  if (error != nullptr) *error = why;
  return false;
}

bool WriteSvg(TChart& chart, const QString& path, const ImageGeometry& g, QString* error) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    return Fail(error, file.errorString());
  const QSizeF layout(g.layout_width, g.layout_height);
  QSvgGenerator svg;
  svg.setOutputDevice(&file);
  // The SVG's size is in device units while its view box stays in layout pixels: a layout of 800 x
  // 400 at scale 2 gives 1600 x 800.
  svg.setSize((layout * g.scale).toSize());
  svg.setViewBox(QRectF(QPointF(0, 0), layout));
  svg.setResolution(static_cast<int>(kVectorDotsPerInch));
  svg.setTitle(chart.Title());
  QPainter painter;
  if (!painter.begin(&svg)) return Fail(error, QStringLiteral("cannot write SVG"));
  RenderChartAt(chart, &painter, QRectF(QPointF(0, 0), layout), layout, g.scale, true);
  painter.end();
  file.close();
  // Closing flushes what is still buffered, so a failed write only shows up here, after close.
  if (file.error() != QFileDevice::NoError) return Fail(error, file.errorString());
  return true;
}

bool WritePdf(TChart& chart, const QString& path, const ImageGeometry& g, bool a4, QString* error) {
  // QPdfWriter reports no failure to open its file: it is opened here.
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    return Fail(error, file.errorString());
  const QSizeF layout(g.layout_width, g.layout_height);
  QPdfWriter pdf(&file);
  pdf.setResolution(static_cast<int>(kVectorDotsPerInch));
  pdf.setTitle(chart.Title());
  pdf.setCreator(QStringLiteral("varno"));
  // Layout pixels at 96 per inch become PDF points at 72 per inch: 960 pixels at scale 1 give 720
  // points.
  const QSizeF points = layout * g.scale * (72 / kVectorDotsPerInch);
  // No margins, so the chart fills the whole page, whether that is A4 or a page the picture's own
  // size.
  const QPageLayout page(a4 ? QPageSize(QPageSize::A4) : QPageSize(points, QPageSize::Point),
                         a4 ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
  pdf.setPageLayout(page);
  QPainter painter;
  if (!painter.begin(&pdf)) return Fail(error, QStringLiteral("cannot write PDF"));
  // The whole page, in the writer's units (1/96 inch).
  const QRectF full = page.fullRectPoints();
  // Turns the page from points back into writer units: 720 points give 960.
  const QRectF target(QPointF(0, 0), full.size() * (kVectorDotsPerInch / 72));
  RenderChartAt(chart, &painter, target, layout, g.scale, true);
  painter.end();
  file.close();
  if (file.error() != QFileDevice::NoError) return Fail(error, file.errorString());
  return true;
}

}  // namespace

QImage ChartRaster(TChart& chart, const ImageGeometry& g) {
  const QSizeF layout(g.layout_width, g.layout_height);
  // The pixel size is the layout times the scale, and the pixel ratio lets the painter work in
  // layout coordinates; the white fill gives the picture a background, since a new RGB32 image is
  // not cleared.
  QImage image((layout * g.scale).toSize(), QImage::Format_RGB32);
  image.setDevicePixelRatio(g.scale);
  image.fill(Qt::white);
  QPainter painter(&image);
  RenderChartAt(chart, &painter, QRectF(QPointF(0, 0), layout), layout, g.scale, false);
  painter.end();
  return image;
}

bool WriteChartImage(TChart& chart, const QString& path, ImageFormat format, ImageSize size,
                     QString* error) {
  // The geometry starts from the chart's visible viewport and the screen's pixel ratio.
  const QSize shown = chart.viewport()->size();
  const ImageGeometry geometry =
      GeometryOf(size, format, shown.width(), shown.height(), chart.devicePixelRatioF());
  switch (format) {
    case ImageFormat::kPng: {
      QImageWriter writer(path, "png");
      if (!writer.write(ChartRaster(chart, geometry))) return Fail(error, writer.errorString());
      return true;
    }
    case ImageFormat::kSvg:
      return WriteSvg(chart, path, geometry, error);
    case ImageFormat::kPdf:
      return WritePdf(chart, path, geometry, size == ImageSize::kA4Landscape, error);
    case ImageFormat::kUnknown:
      break;
  }
  // Reached for kUnknown, and for any value the switch does not handle.
  return Fail(error, QStringLiteral("the name must end in .png, .svg or .pdf"));
}

}  // namespace varno
