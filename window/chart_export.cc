/*
 * Turns the chart into images for the clipboard and for files. SaveChartImageAs asks through the
 * AskImageFileName hook (AskForImageFile by default), saves with SaveChartImage and shows any
 * error. PNG at the size shown is written from ChartImage, the same picture a copy puts on the
 * clipboard; every other format or size goes to WriteChartImage.
 */
#include "window/chart_export.h"

#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QImageWriter>
#include <QLabel>
#include <QPainter>

#include "window/application.h"
#include "window/chart.h"
#include "window/chart_picture.h"
#include "window/form.h"  // the main form Application holds
#include "window/image_export.h"

namespace varno {

ImageRequest AskForImageFile(QWidget* parent) {
  // Qt's own dialog, not the desktop's: it takes the row of sizes below.
  QFileDialog dialog(parent, QStringLiteral("Save image"));
  // Only Qt's own dialog has a layout the size row can join; the qobject_cast below still checks
  // it is a grid.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  const QString png = QStringLiteral("PNG image (*.png)");
  const QString svg = QStringLiteral("SVG image (*.svg)");
  const QString pdf = QStringLiteral("PDF document (*.pdf)");
  dialog.setNameFilters({png, svg, pdf});
  dialog.setDefaultSuffix(QStringLiteral("png"));
  // A name typed without an ending takes the ending of the type chosen last; PNG until one is
  // chosen.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
    dialog.setDefaultSuffix(filter == svg   ? QStringLiteral("svg")
                            : filter == pdf ? QStringLiteral("pdf")
                                            : QStringLiteral("png"));
  });
  dialog.selectFile(QStringLiteral("varno.png"));
  auto* sizes = new QComboBox(&dialog);
  sizes->addItem(QStringLiteral("As shown"), static_cast<int>(ImageSize::kAsShown));
  sizes->addItem(QStringLiteral("Twice as large"), static_cast<int>(ImageSize::kTwice));
  sizes->addItem(QStringLiteral("A4 landscape"), static_cast<int>(ImageSize::kA4Landscape));
  if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
    const int row = grid->rowCount();
    auto* label = new QLabel(QStringLiteral("Size:"), &dialog);
    label->setBuddy(sizes);
    grid->addWidget(label, row, 0);
    grid->addWidget(sizes, row, 1);
  }
  // Cancelling gives an empty path, which SaveChartImageAs treats as nothing to do.
  if (dialog.exec() != QDialog::Accepted) return {};
  return {dialog.selectedFiles().value(0), static_cast<ImageSize>(sizes->currentData().toInt())};
}

QImage ChartImage(TChart& chart) {
  const double ratio = chart.devicePixelRatioF();
  const QSize size = chart.viewport()->size();
  // The image is in device pixels while painting uses the viewport's logical size: a 400×300
  // viewport at ratio 2 gives an 800×600 image.
  QImage image((QSizeF(size) * ratio).toSize(), QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  // RGB32 has no alpha, so the background is filled white before the chart is drawn.
  image.fill(Qt::white);
  QPainter painter(&image);
  RenderChart(chart, &painter, QRectF(QPointF(0, 0), QSizeF(size)));
  painter.end();
  return image;
}

void CopyChartImage(TChart& chart) { QGuiApplication::clipboard()->setImage(ChartImage(chart)); }

bool SaveChartImage(TChart& chart, const QString& path, ImageSize size, QString* error) {
  const ImageFormat format = ImageFormatOf(path.toStdString());
  if (format == ImageFormat::kPng && size == ImageSize::kAsShown) {
    // Exactly what the screen shows, as a copy is.
    QImageWriter writer(path, "png");
    if (writer.write(ChartImage(chart))) return true;
    if (error != nullptr) *error = writer.errorString();
    return false;
  }
  return WriteChartImage(chart, path, format, size, error);
}

void SaveChartImageAs(TChart& chart) {
  const ImageRequest request = AskImageFileName()(&chart);
  if (request.path.isEmpty()) return;
  QString error;
  if (SaveChartImage(chart, request.path, request.size, &error)) return;
  // Falls back to a fixed title when no application object exists.
  const QString title = Application != nullptr ? Application->Title() : QStringLiteral("varno");
  TApplication::MessageBox()(chart.window(), title,
                             QStringLiteral("Cannot save %1: %2.").arg(request.path, error));
}

ImageFileFunction& AskImageFileName() {
  // Initialized once; assigning through the returned reference changes what every later save asks.
  static ImageFileFunction function = AskForImageFile;
  return function;
}

}  // namespace varno
