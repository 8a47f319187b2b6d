// A saved picture's format from its file name, and its size from the
// user's choice.
#include "plot/image_geometry.h"

#include <cmath>

#include <gtest/gtest.h>

namespace varno {
namespace {

TEST(ImageGeometryTest, TheFormatComesFromTheEndingAlone) {
  struct Case {
    const char* path;
    ImageFormat format;
  };
  const Case cases[] = {
      {"chart.png", ImageFormat::kPng},    {"/a/b/Chart.PNG", ImageFormat::kPng},
      {"chart.svg", ImageFormat::kSvg},    {"chart.SvG", ImageFormat::kSvg},
      {"fig.pdf", ImageFormat::kPdf},      {"fig.Pdf", ImageFormat::kPdf},
      {"fig.jpg", ImageFormat::kUnknown},  {"fig", ImageFormat::kUnknown},
      {"png", ImageFormat::kUnknown},      {"fig.pdf.txt", ImageFormat::kUnknown},
      {"fig.pdf ", ImageFormat::kUnknown}, {"", ImageFormat::kUnknown},
      {".png", ImageFormat::kPng},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ImageFormatOf(c.path), c.format) << '"' << c.path << '"';
  }
}

TEST(ImageGeometryTest, AsShownTwiceAsLargeOrAnA4Page) {
  struct Case {
    ImageSize size;
    ImageFormat format;
    double device_ratio;
    ImageGeometry want;
  };
  const Case cases[] = {
      {ImageSize::kAsShown, ImageFormat::kPng, 1, {811, 427, 1}},
      {ImageSize::kAsShown, ImageFormat::kPng, 1.5, {811, 427, 1.5}},  // the screen's pixels
      {ImageSize::kAsShown, ImageFormat::kSvg, 1.5, {811, 427, 1}},
      {ImageSize::kTwice, ImageFormat::kPng, 1, {811, 427, 2}},
      {ImageSize::kTwice, ImageFormat::kPng, 1.5, {811, 427, 3}},
      {ImageSize::kTwice, ImageFormat::kPdf, 1.5, {811, 427, 2}},
      // Laid out anew on the page; a PNG of it at 300 dots per inch.
      {ImageSize::kA4Landscape, ImageFormat::kPng, 1, {1123, 794, 3.125}},
      {ImageSize::kA4Landscape, ImageFormat::kSvg, 2, {1123, 794, 1}},
      {ImageSize::kA4Landscape, ImageFormat::kPdf, 1, {1123, 794, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.size) << " "
                                      << static_cast<int>(c.format) << " " << c.device_ratio);
    const ImageGeometry g = GeometryOf(c.size, c.format, 811, 427, c.device_ratio);
    EXPECT_EQ(g.layout_width, c.want.layout_width);
    EXPECT_EQ(g.layout_height, c.want.layout_height);
    EXPECT_EQ(g.scale, c.want.scale);
  }
  // 297 x 210 mm at 96 pixels per inch, to the nearest pixel.
  EXPECT_EQ(kA4LandscapeWidth, std::round(297 / 25.4 * 96));
  EXPECT_EQ(kA4LandscapeHeight, std::round(210 / 25.4 * 96));
}

}  // namespace
}  // namespace varno
