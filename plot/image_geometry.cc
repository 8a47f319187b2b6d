/*
 * Maps a file name's ending to a format, and the size choice to a layout size and a scale. Only
 * PNG uses the screen's device ratio; SVG and PDF keep one unit per layout pixel.
 */
#include "plot/image_geometry.h"

#include <cstddef>

namespace varno {

namespace {

bool EndsWithIgnoringCase(std::string_view text, std::string_view ending) {
  if (text.size() < ending.size()) return false;
  const std::string_view tail = text.substr(text.size() - ending.size());
  for (std::size_t k = 0; k < tail.size(); ++k) {
    char c = tail[k];
    // Only the text is folded to lower case, so each ending passed in must already be lower case.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != ending[k]) return false;
  }
  return true;
}

}  // namespace

ImageFormat ImageFormatOf(std::string_view path) {
  if (EndsWithIgnoringCase(path, ".png")) return ImageFormat::kPng;
  if (EndsWithIgnoringCase(path, ".svg")) return ImageFormat::kSvg;
  if (EndsWithIgnoringCase(path, ".pdf")) return ImageFormat::kPdf;
  return ImageFormat::kUnknown;
}

ImageGeometry GeometryOf(ImageSize size, ImageFormat format, double shown_width,
                         double shown_height, double device_ratio) {
  const bool raster = format == ImageFormat::kPng;
  switch (size) {
    case ImageSize::kA4Landscape:
      // For PNG the scale is 300 dots per inch over 96 pixels per inch, which is 3.125.
      return {kA4LandscapeWidth, kA4LandscapeHeight, raster ? kA4PngDotsPerInch / 96 : 1.0};
    case ImageSize::kTwice:
      return {shown_width, shown_height, 2 * (raster ? device_ratio : 1.0)};
    case ImageSize::kAsShown:
      break;
  }
  return {shown_width, shown_height, raster ? device_ratio : 1.0};
}

}  // namespace varno
