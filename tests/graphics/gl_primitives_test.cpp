// The device's rasterisation against the original device's rules: the fill rule of rectangles,
// lines and points at whole-pixel centres, colour per vertex and the view transform.
#include <gtest/gtest.h>

#include "graphics/gl_test_support.h"
#include "graphics/view_transform.h"

namespace vrun::test {
namespace {

constexpr std::int32_t kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;
constexpr std::int32_t kWhite = 0xFFFFFF;

using GlPrimitivesSdl = GlDeviceTest;

bool IsColour(const TBitmap32& picture, std::int32_t x, std::int32_t y, std::int32_t colour) {
  const Bgra p = picture.Pixel(x, y);
  return p == ColourToBgra(colour, 255);
}

TEST_F(GlPrimitivesSdl, FilledRectangleCoversTheEdgesItWasExtendedPast) {
  // A rectangle from 10 to 20.01 (as drawing code extends a whole right/bottom edge) covers
  // pixels 10 to 20 inclusive; one from 2.5 to 5.5 covers 3 to 5 (centres inside, top-left rule).
  FillRectangle(*device_, 10, 10, 20.01, 20.01, kRed);
  FillRectangle(*device_, 2.5, 2.5, 5.5, 5.5, kGreen);
  const TBitmap32 picture = BackBuffer();
  for (std::int32_t y = 0; y < 32; ++y) {
    for (std::int32_t x = 0; x < 32; ++x) {
      const bool inRed = x >= 10 && x <= 20 && y >= 10 && y <= 20;
      const bool inGreen = x >= 3 && x <= 5 && y >= 3 && y <= 5;
      const std::int32_t expected = inRed ? kRed : inGreen ? kGreen : 0;
      ASSERT_TRUE(IsColour(picture, x, y, expected)) << x << ", " << y;
    }
  }
}

TEST_F(GlPrimitivesSdl, LinesPointsAndOutlines) {
  const CVertex horizontal[2] = {Vertex(2, 2, kRed), Vertex(12, 2, kRed)};
  const CVertex vertical[2] = {Vertex(2, 4, kGreen), Vertex(2, 14, kGreen)};
  const CVertex diagonal[2] = {Vertex(4, 4, kBlue), Vertex(14, 14, kBlue)};
  const CVertex single[2] = {Vertex(20, 2, kWhite), Vertex(21, 2, kWhite)};
  const CVertex points[3] = {Vertex(25, 25, kRed), Vertex(30, 2, kGreen), Vertex(0, 31, kBlue)};
  // An outline as a closed line strip, the first vertex repeated.
  const CVertex outline[5] = {Vertex(16, 18, kWhite), Vertex(28, 18, kWhite),
                              Vertex(28, 28, kWhite), Vertex(16, 28, kWhite),
                              Vertex(16, 18, kWhite)};
  device_->Draw(EPrimitive::LineList, -1, horizontal);
  device_->Draw(EPrimitive::LineList, -1, vertical);
  device_->Draw(EPrimitive::LineList, -1, diagonal);
  device_->Draw(EPrimitive::LineList, -1, single);
  device_->Draw(EPrimitive::PointList, -1, points);
  device_->Draw(EPrimitive::LineStrip, -1, outline);
  const TBitmap32 picture = BackBuffer();
  // Lines cover their first pixel and stop before the last, as on the original device.
  EXPECT_TRUE(IsColour(picture, 2, 2, kRed));
  EXPECT_TRUE(IsColour(picture, 11, 2, kRed));
  EXPECT_TRUE(IsColour(picture, 12, 2, 0));
  EXPECT_TRUE(IsColour(picture, 2, 13, kGreen));
  EXPECT_TRUE(IsColour(picture, 2, 14, 0));
  EXPECT_TRUE(IsColour(picture, 9, 9, kBlue));
  EXPECT_TRUE(IsColour(picture, 20, 2, kWhite));
  EXPECT_TRUE(IsColour(picture, 21, 2, 0));
  EXPECT_TRUE(IsColour(picture, 25, 25, kRed));
  EXPECT_TRUE(IsColour(picture, 30, 2, kGreen));
  EXPECT_TRUE(IsColour(picture, 0, 31, kBlue));
  EXPECT_TRUE(IsColour(picture, 16, 18, kWhite));
  EXPECT_TRUE(IsColour(picture, 28, 28, kWhite));
  EXPECT_TRUE(MatchesGolden(picture, "lines_points"));
}

TEST_F(GlPrimitivesSdl, ColourPerVertexIsInterpolated) {
  const CVertex triangle[3] = {Vertex(0, 0, kRed), Vertex(32, 0, kGreen), Vertex(0, 32, kBlue)};
  const CVertex quad[4] = {Vertex(16, 16, kRed, 1), Vertex(32, 16, kRed, 0),
                           Vertex(32, 32, kWhite, 0), Vertex(16, 32, kWhite, 1)};
  device_->Draw(EPrimitive::TriangleList, -1, triangle);
  device_->Draw(EPrimitive::TriangleFan, -1, quad);
  EXPECT_TRUE(MatchesGolden(BackBuffer(), "vertex_colours"));
}

TEST_F(GlPrimitivesSdl, ViewTransformTurnsTheRegionCounterClockwise) {
  // A view of room region (100, 100, 32, 32) turned by 90 degrees: what is right of the
  // region's centre is shown above it.
  device_->SetViewTransform(100, 100, 32, 32, 90);
  FillRectangle(*device_, 124, 114, 132, 118, kRed);    // right of the centre
  FillRectangle(*device_, 114, 100, 118, 104, kGreen);  // at the top
  const TBitmap32 picture = BackBuffer();
  EXPECT_TRUE(IsColour(picture, 15, 3, kRed)) << DescribePixel(picture.Pixel(15, 3));
  EXPECT_TRUE(IsColour(picture, 2, 15, kGreen)) << DescribePixel(picture.Pixel(2, 15));
  EXPECT_TRUE(IsColour(picture, 28, 15, 0));
  EXPECT_TRUE(MatchesGolden(picture, "view_rotated"));
}

TEST_F(GlPrimitivesSdl, ViewportPlacesTheViewAndBoundsClearing) {
  // Room region (0, 0, 8, 8) shown in the viewport (16, 0, 16, 16): twice the size.
  device_->SetViewport(16, 0, 16, 16);
  device_->SetViewTransform(0, 0, 8, 8, 0);
  FillRectangle(*device_, 0, 0, 8, 8, kBlue);
  FillRectangle(*device_, 2, 2, 4, 4, kWhite);
  device_->SetViewport(0, 16, 8, 8);
  device_->Clear(kGreen, 1);
  const TBitmap32 picture = BackBuffer();
  const struct {
    std::int32_t x, y, colour;
  } expected[] = {{16, 0, kBlue},  {31, 15, kBlue}, {20, 4, kWhite}, {23, 7, kWhite},
                  {24, 8, kBlue},  {15, 0, 0},      {16, 16, 0},     {0, 16, kGreen},
                  {7, 23, kGreen}, {8, 16, 0},      {0, 24, 0}};
  for (const auto& e : expected) {
    EXPECT_TRUE(IsColour(picture, e.x, e.y, e.colour))
        << e.x << ", " << e.y << " is " << DescribePixel(picture.Pixel(e.x, e.y));
  }
}

}  // namespace
}  // namespace vrun::test
