#include "window/chart_export.h"

#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <QSvgGenerator>

#include "window/application.h"
#include "window/chart.h"
#include "window/form.h"  // the main form Application holds

namespace varno {

namespace {

QString AskForImageFile(QWidget* parent) {
  QFileDialog dialog(parent, QStringLiteral("Save image"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  const QString png = QStringLiteral("PNG image (*.png)");
  const QString svg = QStringLiteral("SVG image (*.svg)");
  dialog.setNameFilters({png, svg});
  dialog.setDefaultSuffix(QStringLiteral("png"));
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
    dialog.setDefaultSuffix(filter == svg ? QStringLiteral("svg") : QStringLiteral("png"));
  });
  dialog.selectFile(QStringLiteral("varno.png"));
  if (dialog.exec() != QDialog::Accepted) return QString();
  return dialog.selectedFiles().value(0);
}

}  // namespace

QImage ChartImage(TChart& chart) {
  const double ratio = chart.devicePixelRatioF();
  const QSize size = chart.viewport()->size();
  QImage image((QSizeF(size) * ratio).toSize(), QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::white);
  QPainter painter(&image);
  chart.RenderChart(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
  painter.end();
  return image;
}

void CopyChartImage(TChart& chart) { QGuiApplication::clipboard()->setImage(ChartImage(chart)); }

bool SaveChartImage(TChart& chart, const QString& path, QString* error) {
  const auto fail = [&](const QString& why) {
    if (error != nullptr) *error = why;
    return false;
  };
  if (!path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
    QImageWriter writer(path, "png");
    if (!writer.write(ChartImage(chart))) return fail(writer.errorString());
    return true;
  }
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return fail(file.errorString());
  const QSize size = chart.viewport()->size();
  QSvgGenerator svg;
  svg.setOutputDevice(&file);
  svg.setSize(size);
  svg.setViewBox(QRect(QPoint(0, 0), size));
  svg.setResolution(chart.logicalDpiX());
  svg.setTitle(chart.Title());
  QPainter painter;
  if (!painter.begin(&svg)) return fail(QStringLiteral("cannot write SVG"));
  chart.RenderChart(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
  painter.end();
  file.close();
  if (file.error() != QFileDevice::NoError) return fail(file.errorString());
  return true;
}

void SaveChartImageAs(TChart& chart) {
  const QString path = AskImageFileName()(&chart);
  if (path.isEmpty()) return;
  QString error;
  if (SaveChartImage(chart, path, &error)) return;
  const QString title = Application != nullptr ? Application->Title() : QStringLiteral("varno");
  TApplication::MessageBox()(chart.window(), title,
                             QStringLiteral("Cannot save %1: %2.").arg(path, error));
}

ImageFileFunction& AskImageFileName() {
  static ImageFileFunction function = AskForImageFile;
  return function;
}

}  // namespace varno
