// Image operations: background removal, edge smoothing, filling in transparent colours,
// strips, resizing, alpha from brightness, and the sprite operations built on them.
#include <gtest/gtest.h>

#include "resources/image_fixtures.h"
#include "resources/picture_convert.h"
#include "resources/picture_ops.h"
#include "resources/sprite.h"

namespace vrun {
namespace {

using test::ImageFromRows;
using test::SolidImage;

std::vector<int> Alphas(const TBitmap32& image) {
  std::vector<int> alphas;
  for (std::int32_t y = 0; y < image.Height(); ++y)
    for (std::int32_t x = 0; x < image.Width(); ++x)
      alphas.push_back(image.Pixel(x, y).a);
  return alphas;
}

constexpr Bgra kRed{0, 0, 255, 255};
constexpr Bgra kBlue{255, 0, 0, 255};
constexpr Bgra kGreen{0, 255, 0, 255};

TEST(PictureOps, RemoveBackgroundKeysTheBottomLeftColour) {
  TBitmap32 image = SolidImage(3, 2, kRed);
  image.SetPixel(1, 0, kBlue);
  image.SetPixel(2, 1, Bgra{0, 0, 255, 7});  // same colour, other alpha: keyed as well
  RemoveBackground(image);
  EXPECT_EQ(Alphas(image), (std::vector<int>{0, 255, 0, 0, 0, 0}));
  EXPECT_EQ(image.Pixel(0, 0), (Bgra{0, 0, 255, 0}));  // the colour stays
}

TEST(PictureOps, SmoothEdgesSoftensAroundTransparentPixels) {
  TBitmap32 image = SolidImage(4, 1, Bgra{0, 0, 0, 255});
  image.SetPixel(0, 0, Bgra{});
  image.SetPixel(3, 0, Bgra{0, 0, 0, 40});
  SmoothEdges(image);
  // (1,0) loses 32 next to (0,0); (3,0) keeps 40 - no transparent neighbour.
  EXPECT_EQ(Alphas(image), (std::vector<int>{0, 223, 255, 40}));

  // A pixel brought down to 0 softens the pixels after it in the same pass.
  TBitmap32 chain = SolidImage(3, 1, Bgra{0, 0, 0, 255});
  chain.SetPixel(0, 0, Bgra{});
  chain.SetPixel(1, 0, Bgra{0, 0, 0, 32});
  SmoothEdges(chain);
  EXPECT_EQ(Alphas(chain), (std::vector<int>{0, 0, 223}));
}

TEST(PictureOps, FillTransparentColoursLooksLeftRightUpDown) {
  TBitmap32 image = *TBitmap32::Create(3, 3);  // all transparent black
  image.SetPixel(1, 0, kRed);
  image.SetPixel(2, 2, kBlue);
  image.SetPixel(0, 2, Bgra{9, 9, 9, 0});
  FillTransparentColours(image);
  EXPECT_EQ(image.Pixel(0, 0), (Bgra{0, 0, 255, 0}));  // right neighbour
  EXPECT_EQ(image.Pixel(2, 0), (Bgra{0, 0, 255, 0}));  // left neighbour
  EXPECT_EQ(image.Pixel(1, 1), (Bgra{0, 0, 255, 0}));  // above
  EXPECT_EQ(image.Pixel(1, 2), (Bgra{255, 0, 0, 0}));  // right, before above
  EXPECT_EQ(image.Pixel(0, 1), (Bgra{0, 0, 0, 0}));    // no opaque neighbour: unchanged
  EXPECT_EQ(image.Pixel(0, 2), (Bgra{9, 9, 9, 0}));
  EXPECT_EQ(image.Pixel(1, 0), kRed);
}

TEST(PictureOps, StripsCutWholeFrames) {
  TBitmap32 strip = *TBitmap32::Create(100, 2);
  strip.SetPixel(33, 0, kRed);
  strip.SetPixel(99, 1, kBlue);
  std::vector<TBitmap32> frames = SplitStrip(strip, 3);
  ASSERT_EQ(frames.size(), 3u);
  for (const TBitmap32& frame : frames) {
    EXPECT_EQ(frame.Width(), 33);
    EXPECT_EQ(frame.Height(), 2);
  }
  EXPECT_EQ(frames[1].Pixel(0, 0), kRed);
  EXPECT_EQ(frames[2].Pixel(32, 1), Bgra{});  // column 99 is not used
  EXPECT_EQ(SplitStrip(strip, 0).size(), 1u);
  EXPECT_EQ(SplitStrip(strip, -5)[0].Width(), 100);
  // More frames than columns cannot all have a pixel; each column becomes a frame.
  EXPECT_EQ(SplitStrip(*TBitmap32::Create(4, 1), 1000000000).size(), 4u);
}

TEST(PictureOps, ResizeSamplesNearestAndAverages) {
  TBitmap32 image = *TBitmap32::Create(2, 1);
  image.SetPixel(0, 0, kRed);
  image.SetPixel(1, 0, Bgra{255, 255, 255, 0});
  TBitmap32 wide = ResizeImage(image, 4, 2);
  EXPECT_EQ(wide.Width(), 4);
  EXPECT_EQ(wide.Pixel(1, 1), kRed);
  EXPECT_EQ(wide.Pixel(2, 0), (Bgra{0, 0, 0, 0}));  // a transparent source gives black
  // Two samples a side over both pixels: alpha (255 + 0) × 2 / 4, colour only from the red.
  TBitmap32 half = ResizeImage(image, 1, 1, 2);
  EXPECT_EQ(half.Pixel(0, 0), (Bgra{0, 0, 128, 128}));
  EXPECT_EQ(ResizeImage(image, 0, -3).Width(), 1);                 // sizes below 1 become 1
  EXPECT_EQ(ResizeImage(image, std::int64_t{1} << 40, 1), image);  // too large: unchanged
}

TEST(PictureOps, AlphaFromBrightnessOverTheCommonArea) {
  TBitmap32 image = SolidImage(2, 2, Bgra{0, 0, 0, 200});
  TBitmap32 other = SolidImage(1, 3, Bgra{255, 255, 0, 255});  // brightness 510 / 765
  MultiplyAlphaByBrightness(image, other);
  EXPECT_EQ(Alphas(image), (std::vector<int>{133, 200, 133, 200}));
}

TEST(PictureOps, OpaqueOnlyWhenNoPixelHasAlpha) {
  TBitmap32 none = SolidImage(2, 1, Bgra{1, 2, 3, 0});
  OpaqueWhenNoAlpha(none);
  EXPECT_EQ(Alphas(none), (std::vector<int>{255, 255}));
  TBitmap32 some = none;
  some.SetPixel(0, 0, Bgra{1, 2, 3, 0});
  some.SetPixel(1, 0, Bgra{1, 2, 3, 1});
  OpaqueWhenNoAlpha(some);
  EXPECT_EQ(Alphas(some), (std::vector<int>{0, 1}));
}

TEST(PictureOps, PlatformImagesConvertBothWays) {
  ArgbImage argb(2, 1, 0x00000000u);
  argb.At(1, 0) = 0x00112233u;
  TBitmap32 opaque = BitmapFromArgb(argb);  // no alpha anywhere: opaque
  EXPECT_EQ(opaque.Pixel(1, 0), (Bgra{0x33, 0x22, 0x11, 255}));
  argb.At(0, 0) = 0x80FFFFFFu;
  TBitmap32 translucent = BitmapFromArgb(argb);
  EXPECT_EQ(translucent.Pixel(0, 0), (Bgra{255, 255, 255, 0x80}));
  EXPECT_EQ(translucent.Pixel(1, 0).a, 0);
  EXPECT_EQ(ArgbFromBitmap(translucent), argb);
}

TEST(SpriteOps, FromBitmapTreatsTheFrameAndBuildsOneMask) {
  TBitmap32 image = SolidImage(3, 3, kGreen);
  image.SetPixel(1, 1, kRed);
  CSprite sprite;
  sprite.MakeFromBitmap(image, FrameTreatment{.removeBackground = true}, 1, 2);
  EXPECT_EQ(sprite.xOrigin, 1);
  EXPECT_EQ(sprite.yOrigin, 2);
  ASSERT_EQ(sprite.masks.size(), 1u);
  EXPECT_EQ(sprite.boundingBox, (RBox{1, 1, 1, 1}));
  EXPECT_EQ(sprite.frames[0].Pixel(1, 0), (Bgra{0, 0, 255, 0}));  // filled in from the red
  EXPECT_EQ(sprite.frames[0].Pixel(0, 0), (Bgra{0, 255, 0, 0}));  // no opaque neighbour
}

TEST(SpriteOps, AddedAndMergedFramesTakeTheSpriteSize) {
  CSprite sprite;
  sprite.MakeFromBitmap(SolidImage(4, 2, kRed), {}, 0, 0);
  sprite.separateMasks = true;
  sprite.AddFrame(SolidImage(2, 1, kBlue), {});
  ASSERT_EQ(sprite.Count(), 2);
  EXPECT_EQ(sprite.frames[1].Width(), 4);
  EXPECT_EQ(sprite.frames[1].Height(), 2);
  EXPECT_EQ(sprite.masks.size(), 2u);  // the separate-masks setting is kept

  sprite.MergeWith(sprite);  // merging with itself doubles the frames
  EXPECT_EQ(sprite.Count(), 4);
  EXPECT_EQ(sprite.frames[3], sprite.frames[1]);
  EXPECT_EQ(sprite.textures.size(), 4u);
}

TEST(SpriteOps, SetAlphaWrapsTheOtherSpritesFrames) {
  CSprite sprite;
  sprite.frames = {SolidImage(1, 1, kRed), SolidImage(1, 1, kRed), SolidImage(1, 1, kRed)};
  CSprite other;
  other.frames = {SolidImage(1, 1, Bgra{255, 255, 255, 255}), SolidImage(1, 1, Bgra{})};
  sprite.SetAlphaFrom(other);
  EXPECT_EQ(Alphas(sprite.frames[0])[0], 255);
  EXPECT_EQ(Alphas(sprite.frames[1])[0], 0);
  EXPECT_EQ(Alphas(sprite.frames[2])[0], 255);  // frame 2 uses the other's frame 0
  CSprite untouched = sprite;
  sprite.SetAlphaFrom(CSprite());
  EXPECT_EQ(sprite, untouched);
}

}  // namespace
}  // namespace vrun
