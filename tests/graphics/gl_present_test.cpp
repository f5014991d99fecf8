// Presenting: the back buffer persists between frames, follows the drawn size, and is shown in
// the destination rectangle of the window with the window colour around it, the right way up.
#include <gtest/gtest.h>

#include "graphics/gl_test_support.h"

namespace vrun::test {
namespace {

constexpr std::int32_t kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;
constexpr std::int32_t kWhite = 0xFFFFFF;

using GlPresentSdl = GlDeviceTest;

TEST_F(GlPresentSdl, KeepingTheAspectRatioLeavesBarsInTheWindowColour) {
  // A 40 × 30 region in a 100 × 60 window at scale −1: factor 2, shown 80 × 60 at x 10.
  MakeDevice(100, 60, 40, 30);
  if (IsSkipped()) return;
  FillRectangle(*device_, 0, 0, 20, 30, kRed);
  FillRectangle(*device_, 20, 0, 40, 30, kBlue);
  FillRectangle(*device_, 0, 0, 1, 1, kWhite);
  std::int32_t width = 0, height = 0;
  device_->ClientSize(width, height);
  ASSERT_EQ(width, 100);
  ASSERT_EQ(height, 60);
  const CIntRect destination = DestinationRectangle(-1, width, height, 40, 30);
  EXPECT_EQ(destination, (CIntRect{10, 0, 80, 60}));
  device_->ComposeWindow(destination, kGreen);
  const std::optional<TBitmap32> window = device_->ReadWindow();
  ASSERT_TRUE(window.has_value());
  const Bgra green = ColourToBgra(kGreen, 255);
  for (std::int32_t y = 0; y < 60; ++y) {
    for (const std::int32_t x : {0, 9, 90, 99})
      ASSERT_EQ(window->Pixel(x, y), green) << x << ", " << y;
  }
  // The region's top-left pixel is the picture's, two by two.
  EXPECT_EQ(window->Pixel(10, 0).r, 255);
  EXPECT_EQ(window->Pixel(11, 1), ColourToBgra(kWhite, 255));
  EXPECT_EQ(window->Pixel(12, 0), ColourToBgra(kRed, 255));
  EXPECT_EQ(window->Pixel(10, 59), ColourToBgra(kRed, 255));
  EXPECT_EQ(window->Pixel(89, 59), ColourToBgra(kBlue, 255));
  EXPECT_TRUE(MatchesGolden(*window, "present_keep_aspect"));
  device_->Present(destination, kGreen);
}

TEST_F(GlPresentSdl, StretchedAndFractionalFactorsFillTheirRectangle) {
  MakeDevice(50, 40, 20, 20);
  if (IsSkipped()) return;
  FillRectangle(*device_, 0, 0, 20, 20, kBlue);
  device_->ComposeWindow(DestinationRectangle(0, 50, 40, 20, 20), kGreen);
  std::optional<TBitmap32> window = device_->ReadWindow();
  EXPECT_EQ(window->Pixel(0, 0), ColourToBgra(kBlue, 255));
  EXPECT_EQ(window->Pixel(49, 39), ColourToBgra(kBlue, 255));
  // Factor 1.5: 30 × 30 at (10, 5).
  device_->ComposeWindow(DestinationRectangle(1.5, 50, 40, 20, 20), kGreen);
  window = device_->ReadWindow();
  EXPECT_EQ(window->Pixel(9, 5), ColourToBgra(kGreen, 255));
  EXPECT_EQ(window->Pixel(10, 5), ColourToBgra(kBlue, 255));
  EXPECT_EQ(window->Pixel(39, 34), ColourToBgra(kBlue, 255));
  EXPECT_EQ(window->Pixel(40, 34), ColourToBgra(kGreen, 255));
  EXPECT_EQ(window->Pixel(39, 35), ColourToBgra(kGreen, 255));
}

TEST_F(GlPresentSdl, BackBufferPersistsAcrossFramesAndResizes) {
  FillRectangle(*device_, 0, 0, 4, 4, kRed);
  device_->EndFrame();
  device_->Present(DestinationRectangle(1, 64, 64, 32, 32), 0);
  device_->BeginFrame();
  FillRectangle(*device_, 4, 0, 8, 4, kBlue);
  device_->SetDrawnSize(48, 16);
  EXPECT_EQ(device_->DrawnWidth(), 48);
  EXPECT_EQ(device_->DrawnHeight(), 16);
  const TBitmap32 picture = BackBuffer();
  EXPECT_EQ(picture.Width(), 48);
  EXPECT_EQ(picture.Pixel(0, 0), ColourToBgra(kRed, 255));
  EXPECT_EQ(picture.Pixel(7, 3), ColourToBgra(kBlue, 255));
  EXPECT_EQ(picture.Pixel(40, 10), ColourToBgra(0, 255));  // new area: black
  // Screen capture: the drawn area written as PNG.
  const std::string path = ::testing::TempDir() + "/vrun_capture.png";
  ASSERT_TRUE(CGlDevice::SavePicture(picture, path));
  const std::optional<TBitmap32> saved = LoadPictureFile(path);
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(*saved, picture);
  std::remove(path.c_str());
}

}  // namespace
}  // namespace vrun::test
