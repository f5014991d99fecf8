// Textures on the device: the texture table's entries and u/v scales, padding of images in
// their power-of-two textures, texel mapping of images drawn 1:1, scaled and turned, alpha maps,
// and render targets drawn into and drawn from.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "graphics/gl_test_support.h"

namespace vrun::test {
namespace {

constexpr std::int32_t kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;

using GlTexturesSdl = GlDeviceTest;

// A 5 × 3 picture of all different colours.
TBitmap32 Checker() {
  std::vector<std::int32_t> colours;
  for (std::int32_t i = 0; i < 15; ++i)
    colours.push_back((i * 17) | ((255 - i * 13) << 8) | ((i * 40 % 256) << 16));
  return PictureOf(5, 3, colours);
}

TEST(TextureSize, IsThePowerOfTwoAtLeastTheImage) {
  const struct {
    std::int32_t size, expected;
  } cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 4}, {5, 8}, {64, 64}, {65, 128}, {1000, 1024}};
  for (const auto& c : cases)
    EXPECT_EQ(TextureSizeFor(c.size), c.expected) << c.size;
}

TEST_F(GlTexturesSdl, TableTakesTheLowestFreeEntryAndReportsScales) {
  const TBitmap32 image = Checker();
  EXPECT_EQ(device_->CreateTexture(image), 0);
  EXPECT_EQ(device_->CreateTexture(image), 1);
  EXPECT_EQ(device_->CreateTexture(*TBitmap32::Create(64, 1)), 2);
  EXPECT_DOUBLE_EQ(device_->TextureUScale(0), 5.0 / 8);
  EXPECT_DOUBLE_EQ(device_->TextureVScale(0), 3.0 / 4);
  EXPECT_DOUBLE_EQ(device_->TextureUScale(2), 1.0);
  EXPECT_TRUE(device_->FreeTexture(0));
  EXPECT_FALSE(device_->FreeTexture(0));
  EXPECT_FALSE(device_->TextureExists(0));
  EXPECT_DOUBLE_EQ(device_->TextureUScale(0), 1.0);  // not in use
  EXPECT_DOUBLE_EQ(device_->TextureVScale(99), 1.0);
  EXPECT_EQ(device_->CreateTexture(image), 0);
  EXPECT_EQ(device_->CreateTexture(image), 3);
  EXPECT_EQ(device_->CreateTexture(*TBitmap32::Create(0, 0)), 4);  // an empty image: 1 × 1
  EXPECT_EQ(device_->CreateAlphaTexture(4, 4, std::vector<std::uint8_t>(3)), -1);  // short
  EXPECT_EQ(device_->CreateRenderTarget(0, 5), -1);
  EXPECT_EQ(device_->CreateTexture(*TBitmap32::Create(1 << 20, 1)), -1);  // too wide
}

TEST_F(GlTexturesSdl, ImagesDrawnAtWholePositionsCopyTheirPixels) {
  const TBitmap32 image = Checker();
  const std::int32_t texture = device_->CreateTexture(image);
  for (const bool linear : {false, true}) {
    device_->SetInterpolation(linear);
    device_->Clear(0, 1);
    DrawImage(*device_, texture, 7, 9, 5, 3);
    const TBitmap32 picture = BackBuffer();
    EXPECT_EQ(picture.SubImage(7, 9, 5, 3), image) << (linear ? "linear" : "nearest");
    EXPECT_EQ(picture.Pixel(6, 9), ColourToBgra(0, 255));
    EXPECT_EQ(picture.Pixel(12, 11), ColourToBgra(0, 255));
    EXPECT_EQ(picture.Pixel(7, 12), ColourToBgra(0, 255));
  }
}

TEST_F(GlTexturesSdl, PaddingRepeatsTheLastColumnAndRow) {
  // The whole 8 × 4 texture drawn 1:1: column 5 repeats column 4, row 3 repeats row 2, the
  // rest is transparent (and leaves the white background alone).
  const TBitmap32 image = Checker();
  const std::int32_t texture = device_->CreateTexture(image);
  device_->SetInterpolation(false);
  device_->Clear(0xFFFFFF, 1);
  const CVertex corners[4] = {
      Vertex(-0.5, -0.5, 0xFFFFFF, 1, 0, 0), Vertex(7.5, -0.5, 0xFFFFFF, 1, 1, 0),
      Vertex(7.5, 3.5, 0xFFFFFF, 1, 1, 1), Vertex(-0.5, 3.5, 0xFFFFFF, 1, 0, 1)};
  device_->DrawQuad(texture, corners);
  const TBitmap32 picture = BackBuffer();
  for (std::int32_t y = 0; y < 3; ++y)
    EXPECT_EQ(picture.Pixel(5, y), image.Pixel(4, y)) << y;
  for (std::int32_t x = 0; x < 5; ++x)
    EXPECT_EQ(picture.Pixel(x, 3), image.Pixel(x, 2)) << x;
  EXPECT_EQ(picture.Pixel(5, 3), image.Pixel(4, 2));
  EXPECT_EQ(picture.Pixel(6, 0), ColourToBgra(0xFFFFFF, 255));
  EXPECT_EQ(picture.Pixel(7, 3), ColourToBgra(0xFFFFFF, 255));
}

TEST_F(GlTexturesSdl, ScaledAndTurnedImages) {
  const std::int32_t texture = device_->CreateTexture(Checker());
  device_->SetInterpolation(false);
  // Twice the size, and turned by 30 degrees about its top left, as sprite drawing does it.
  DrawImage(*device_, texture, 1, 1, 10, 6);
  const double angle = 30 * std::numbers::pi / 180;
  const double c = std::cos(angle), s = std::sin(angle);
  const double u = device_->TextureUScale(texture), v = device_->TextureVScale(texture);
  auto corner = [&](double cx, double cy, double tu, double tv) {
    return Vertex(16 + cx * c + cy * s, 20 - cx * s + cy * c, 0xFFFFFF, 1, tu, tv);
  };
  const CVertex turned[4] = {corner(-0.5, -0.5, 0, 0), corner(14.5, -0.5, u, 0),
                             corner(14.5, 8.5, u, v), corner(-0.5, 8.5, 0, v)};
  device_->DrawQuad(texture, turned);
  device_->SetInterpolation(true);
  DrawImage(*device_, texture, 20, 1, 11, 7);
  EXPECT_TRUE(MatchesGolden(BackBuffer(), "transformed_images"));
}

TEST_F(GlTexturesSdl, AlphaMapsAreWhiteWithTheirAlphas) {
  const std::vector<std::uint8_t> alphas = {0, 64, 128, 255};
  const std::int32_t texture = device_->CreateAlphaTexture(2, 2, alphas);
  ASSERT_GE(texture, 0);
  device_->SetInterpolation(false);
  // Drawn in red on black: each pixel is red at its alpha.
  DrawImage(*device_, texture, 0, 0, 2, 2, kRed);
  const TBitmap32 picture = BackBuffer();
  EXPECT_EQ(picture.Pixel(0, 0).r, 0);
  EXPECT_NEAR(picture.Pixel(1, 0).r, 64, 1);
  EXPECT_NEAR(picture.Pixel(0, 1).r, 128, 1);
  EXPECT_EQ(picture.Pixel(1, 1).r, 255);
  EXPECT_EQ(picture.Pixel(1, 1).g, 0);
}

TEST_F(GlTexturesSdl, TextureBlendingAndRepeat) {
  const std::int32_t texture = device_->CreateTexture(PictureOf(1, 1, {0x808080}));
  device_->SetInterpolation(false);
  // Modulated by the vertex colour, and then the texture alone.
  DrawImage(*device_, texture, 0, 0, 1, 1, kRed);
  device_->SetTextureBlending(false);
  DrawImage(*device_, texture, 1, 0, 1, 1, kRed);
  device_->SetTextureBlending(true);
  // A 2 × 2 checker repeated three times over a 6 × 6 square.
  const std::int32_t checker =
      device_->CreateTexture(PictureOf(2, 2, {kRed, kGreen, kGreen, kRed}));
  device_->SetTextureRepeat(true);
  const CVertex corners[4] = {
      Vertex(3.5, 3.5, 0xFFFFFF, 1, 0, 0), Vertex(9.5, 3.5, 0xFFFFFF, 1, 3, 0),
      Vertex(9.5, 9.5, 0xFFFFFF, 1, 3, 3), Vertex(3.5, 9.5, 0xFFFFFF, 1, 0, 3)};
  device_->DrawQuad(checker, corners);
  const TBitmap32 picture = BackBuffer();
  EXPECT_EQ(picture.Pixel(0, 0), ColourToBgra(0x000080, 255));
  EXPECT_EQ(picture.Pixel(1, 0), ColourToBgra(0x808080, 255));
  for (std::int32_t y = 4; y < 10; ++y) {
    for (std::int32_t x = 4; x < 10; ++x) {
      const std::int32_t expected = ((x + y) % 2 == 0) ? kRed : kGreen;
      EXPECT_EQ(picture.Pixel(x, y), ColourToBgra(expected, 255)) << x << ", " << y;
    }
  }
}

TEST_F(GlTexturesSdl, RenderTargetsAreDrawnIntoAndFrom) {
  const std::int32_t target = device_->CreateRenderTarget(6, 4);
  ASSERT_GE(target, 0);
  EXPECT_DOUBLE_EQ(device_->TextureUScale(target), 6.0 / 8);
  ASSERT_TRUE(device_->SetRenderTarget(target));
  EXPECT_TRUE(device_->SetRenderTarget(target));  // already the target
  EXPECT_EQ(device_->State().viewportWidth, 6);
  device_->Clear(kBlue, 1);
  FillRectangle(*device_, 0, 0, 3, 2, kRed);
  ASSERT_TRUE(device_->ResetRenderTarget());
  EXPECT_FALSE(device_->ResetRenderTarget());
  EXPECT_EQ(device_->State().viewportWidth, 32);
  // Nothing reached the back buffer while the target was set.
  EXPECT_EQ(BackBuffer().Pixel(0, 0), ColourToBgra(0, 255));

  device_->SetInterpolation(false);
  DrawImage(*device_, target, 10, 10, 6, 4);
  const TBitmap32 picture = BackBuffer();
  EXPECT_EQ(picture.Pixel(10, 10), ColourToBgra(kRed, 255));
  EXPECT_EQ(picture.Pixel(12, 11), ColourToBgra(kRed, 255));
  EXPECT_EQ(picture.Pixel(13, 10), ColourToBgra(kBlue, 255));
  EXPECT_EQ(picture.Pixel(15, 13), ColourToBgra(kBlue, 255));
  EXPECT_EQ(picture.Pixel(16, 13), ColourToBgra(0, 255));

  // Freeing the current target puts the back buffer back first.
  ASSERT_TRUE(device_->SetRenderTarget(target));
  FillRectangle(*device_, 0, 0, 6, 4, kGreen);
  EXPECT_TRUE(device_->FreeTexture(target));
  EXPECT_EQ(device_->CurrentTarget(), -1);
  EXPECT_FALSE(device_->SetRenderTarget(target));
  FillRectangle(*device_, 0, 0, 2, 2, kGreen);
  EXPECT_EQ(BackBuffer().Pixel(1, 1), ColourToBgra(kGreen, 255));
  // Static textures are not targets.
  EXPECT_FALSE(device_->SetRenderTarget(device_->CreateTexture(Checker())));
}

TEST_F(GlTexturesSdl, ReadingAndCopyingClipRectangles) {
  const std::int32_t source = device_->CreateRenderTarget(20, 10);
  const std::int32_t destination = device_->CreateRenderTarget(20, 10);
  ASSERT_TRUE(device_->SetRenderTarget(source));
  for (std::int32_t x = 0; x < 20; ++x)
    FillRectangle(*device_, x, 0, x + 1, 10, x * 10);
  device_->ResetRenderTarget();
  // Column x of the source holds red x × 10; copying at −10 brings columns 10..19 to 0..9.
  EXPECT_TRUE(device_->CopyRect(source, 0, 0, 20, 10, destination, -10, 0));
  std::optional<TBitmap32> copied = device_->ReadPixels(destination, -5, 2, 100, 1);
  ASSERT_TRUE(copied.has_value());
  EXPECT_EQ(copied->Width(), 20);
  EXPECT_EQ(copied->Height(), 1);
  EXPECT_EQ(copied->Pixel(0, 0).r, 100);
  EXPECT_EQ(copied->Pixel(9, 0).r, 190);
  EXPECT_EQ(copied->Pixel(10, 0), Bgra{});  // untouched: transparent black
  // A negative source start moves the destination instead.
  EXPECT_TRUE(device_->CopyRect(source, -3, 0, 5, 10, destination, 10, 0));
  copied = device_->ReadPixels(destination, 10, 0, 5, 1);
  EXPECT_EQ(copied->Pixel(2, 0), Bgra{});
  EXPECT_EQ(copied->Pixel(3, 0), ColourToBgra(0, 255));
  EXPECT_EQ(copied->Pixel(4, 0).r, 10);
  // Within one target, overlapping: columns 0..9 move right by 2 as they were before.
  EXPECT_TRUE(device_->CopyRect(source, 0, 0, 10, 10, source, 2, 0));
  copied = device_->ReadPixels(source, 0, 5, 20, 1);
  EXPECT_EQ(copied->Pixel(1, 0).r, 10);
  EXPECT_EQ(copied->Pixel(2, 0).r, 0);
  EXPECT_EQ(copied->Pixel(11, 0).r, 90);
  EXPECT_EQ(copied->Pixel(12, 0).r, 120);
  EXPECT_FALSE(device_->CopyRect(source, 0, 0, 5, 5, destination, 20, 0));
  EXPECT_FALSE(device_->CopyRect(source, 0, 0, 5, 5, 99, 0, 0));
  EXPECT_FALSE(device_->ReadPixels(source, 20, 0, 5, 5).has_value());
  EXPECT_FALSE(device_->ReadPixels(-1, 0, 0, 0, 5).has_value());
}

}  // namespace
}  // namespace vrun::test
