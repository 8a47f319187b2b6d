// What a saved picture of the chart is: its format, from the ending of the
// file name, and its size, from the user's choice of as shown, twice as
// large, or an A4 page in landscape.
#ifndef VARNO_PLOT_IMAGE_GEOMETRY_H_
#define VARNO_PLOT_IMAGE_GEOMETRY_H_

#include <string_view>

namespace varno {

enum class ImageFormat { kPng, kSvg, kPdf, kUnknown };

// ".png", ".svg" or ".pdf" at the end of `path`, in any case; kUnknown for
// any other name, which is never written in some other format.
ImageFormat ImageFormatOf(std::string_view path);

enum class ImageSize { kAsShown, kTwice, kA4Landscape };

// An A4 page in landscape, 297 x 210 mm, in pixels at 96 per inch, and the
// dots per inch of a PNG of it.
inline constexpr double kA4LandscapeWidth = 1123;
inline constexpr double kA4LandscapeHeight = 794;
inline constexpr double kA4PngDotsPerInch = 300;

struct ImageGeometry {
  // The size the chart is laid out at, in pixels at 96 per inch: as shown,
  // or the A4 page.
  double layout_width, layout_height;
  // Picture units per layout pixel: device pixels for PNG, 1/96 inch for
  // SVG and PDF. Twice as large doubles it: the same picture, twice the
  // size.
  double scale;
};

// The geometry of a picture of `size` in `format` of a chart shown at
// `shown_width` x `shown_height` pixels on a screen with `device_ratio`
// device pixels to a pixel.
ImageGeometry GeometryOf(ImageSize size, ImageFormat format, double shown_width,
                         double shown_height, double device_ratio);

}  // namespace varno

#endif  // VARNO_PLOT_IMAGE_GEOMETRY_H_
