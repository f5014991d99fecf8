// Backgrounds: the stored record, plain colours, colour mixing and every gradient kind,
// including sizes too small to spread colours over.
#include <gtest/gtest.h>

#include "resources/background.h"

namespace vrun {
namespace {

constexpr std::int32_t kBlack = 0;
constexpr std::int32_t kWhite = 16777215;

// The red channel of each pixel in row y (the gradients below run black to white: grey).
std::vector<int> RowGreys(const TBitmap32& image, std::int32_t y) {
  std::vector<int> greys;
  for (std::int32_t x = 0; x < image.Width(); ++x)
    greys.push_back(image.Pixel(x, y).r);
  return greys;
}

TEST(Background, MixingRoundsHalvesToEven) {
  EXPECT_EQ(MixColours(255, 16711680, 0.5), 128 + 128 * 65536);  // 127.5 becomes 128
  EXPECT_EQ(MixColours(0, 5, 0.5), 2);                           // 2.5 becomes 2
  EXPECT_EQ(MixColours(0x102030, 0x102030, 0.3), 0x102030);
  EXPECT_EQ(MixColours(kBlack, kWhite, 0), kBlack);
  EXPECT_EQ(MixColours(kBlack, kWhite, 1), kWhite);
}

TEST(Background, PlainColour) {
  TBitmap32 image;
  ASSERT_TRUE(MakePlainColourImage(2, 1, 0x0000FF, image));
  EXPECT_EQ(image.Pixel(1, 0), (Bgra{0, 0, 255, 255}));  // red is the low byte
  ASSERT_TRUE(MakePlainColourImage(0, 5, 0x0000FF, image));
  EXPECT_EQ(image.Width(), 0);
  EXPECT_EQ(image.Height(), 0);
  EXPECT_FALSE(MakePlainColourImage(1 << 20, 1 << 20, 0, image));
}

TEST(Background, LinearGradientsNeverDrawTheSecondColour) {
  TBitmap32 image;
  ASSERT_TRUE(MakeGradientImage(4, 2, kBlack, kWhite, 0, image));
  EXPECT_EQ(RowGreys(image, 1), (std::vector<int>{0, 64, 128, 191}));
  ASSERT_TRUE(MakeGradientImage(1, 4, kBlack, kWhite, 1, image));
  EXPECT_EQ(image.Pixel(0, 3).r, 191);
  EXPECT_EQ(image.Pixel(0, 3).a, 255);
}

TEST(Background, NestedAndMirroredGradients) {
  TBitmap32 image;
  ASSERT_TRUE(MakeGradientImage(4, 4, kBlack, kWhite, 2, image));
  EXPECT_EQ(RowGreys(image, 0), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(RowGreys(image, 1), (std::vector<int>{0, 128, 128, 0}));
  ASSERT_TRUE(MakeGradientImage(4, 1, kBlack, kWhite, 4, image));
  EXPECT_EQ(RowGreys(image, 0), (std::vector<int>{0, 128, 255, 128}));
  ASSERT_TRUE(MakeGradientImage(1, 4, kBlack, kWhite, 5, image));
  EXPECT_EQ(image.Pixel(0, 2).r, 255);
  EXPECT_EQ(image.Pixel(0, 3).r, 128);
}

TEST(Background, EllipseGradientCoversPixelCentres) {
  TBitmap32 image;
  ASSERT_TRUE(MakeGradientImage(6, 6, kBlack, kWhite, 3, image));
  // f = 0 fills the inscribed circle in black; the corners keep the first colour too.
  EXPECT_EQ(image.Pixel(0, 0).r, 0);
  // f = 3: mix 1, the empty box (3,3)-(3,3) draws nothing; f = 2 draws (2,2)-(3,3) at 2/3.
  EXPECT_EQ(image.Pixel(2, 2).r, 170);
  EXPECT_EQ(image.Pixel(3, 3).r, 170);
  EXPECT_EQ(image.Pixel(1, 2).r, 85);
}

TEST(Background, DiagonalGradients) {
  TBitmap32 image;
  ASSERT_TRUE(MakeGradientImage(4, 4, kBlack, kWhite, 6, image));
  EXPECT_EQ(image.Pixel(0, 0).r, 0);  // i = 0 runs along the diagonal
  EXPECT_EQ(image.Pixel(3, 3).r, 0);
  EXPECT_EQ(image.Pixel(0, 2).r, 128);  // i = 2 starts at (0, 2)
  EXPECT_EQ(image.Pixel(2, 0).r, 128);  // and at (0, -2), reaching (2, 0)
  ASSERT_TRUE(MakeGradientImage(4, 4, kBlack, kWhite, 7, image));
  EXPECT_EQ(image.Pixel(3, 1).r, 0);   // i = 0 runs from (0, 4) to (4, 0), the end excluded
  EXPECT_EQ(image.Pixel(3, 0).r, 64);  // so (3, 0) comes from i = 1: (0, 3) to (4, -1)
  EXPECT_EQ(image.Pixel(0, 3).r, 64);
}

TEST(Background, CornerCircles) {
  TBitmap32 image;
  ASSERT_TRUE(MakeGradientImage(100, 50, kWhite, kBlack, 8, image));
  EXPECT_EQ(image.Pixel(0, 0).r, 5);     // radius 1: mix(c2, c1, 1/50)
  EXPECT_EQ(image.Pixel(24, 0).r, 128);  // radius 25 is the smallest covering it
  EXPECT_EQ(image.Pixel(49, 0).r, 255);  // radius 50 draws c1 itself
  EXPECT_EQ(image.Pixel(50, 0).r, 255);  // farther than 50: c1 from the start
  EXPECT_EQ(image.Pixel(99, 49).r, 255);
  ASSERT_TRUE(MakeGradientImage(100, 50, kWhite, kBlack, 11, image));
  EXPECT_EQ(image.Pixel(99, 49).r, 5);
  ASSERT_TRUE(MakeGradientImage(100, 50, kWhite, kBlack, 9, image));
  EXPECT_EQ(image.Pixel(99, 0).r, 5);
  ASSERT_TRUE(MakeGradientImage(100, 50, kWhite, kBlack, 10, image));
  EXPECT_EQ(image.Pixel(0, 49).r, 5);
}

TEST(Background, TinyAndOddSizesNeverDivideByZero) {
  for (std::int32_t kind = -1; kind <= 12; ++kind) {
    for (auto [w, h] : {std::pair{0, 0}, {1, 1}, {1, 7}, {7, 1}, {-3, 2}, {2, -3}}) {
      TBitmap32 image;
      ASSERT_TRUE(MakeGradientImage(w, h, 0x123456, kWhite, kind, image)) << kind;
      EXPECT_EQ(image.Width(), std::max(w, 1));
      EXPECT_EQ(image.Height(), std::max(h, 1));
      for (std::int32_t y = 0; y < image.Height(); ++y)
        for (std::int32_t x = 0; x < image.Width(); ++x)
          ASSERT_EQ(image.Pixel(x, y).a, 255) << kind << " " << w << "x" << h;
    }
  }
  TBitmap32 unknown;
  ASSERT_TRUE(MakeGradientImage(3, 3, 0x0000FF, kWhite, 12, unknown));
  EXPECT_EQ(unknown.Pixel(2, 2), (Bgra{0, 0, 255, 255}));
}

TEST(BackgroundRecord, RoundTripAndVersion) {
  CBackground background;
  ASSERT_TRUE(MakeGradientImage(3, 2, kBlack, kWhite, 0, background.image));
  background.texture = 4;
  CStream stream;
  WriteBackgroundRecord(stream, background);
  stream.Seek(0);
  CBackground read;
  ASSERT_TRUE(ReadBackgroundRecord(stream, read));
  EXPECT_EQ(read, background);
  EXPECT_EQ(read.texture, -1);

  for (std::int32_t version : {800, 700}) {
    CStream wrong;
    wrong.WriteInteger(version);
    wrong.WriteInteger(800);
    wrong.WriteInteger(0);
    wrong.WriteInteger(0);
    wrong.Seek(0);
    EXPECT_FALSE(ReadBackgroundRecord(wrong, read)) << version;
  }
  CStream badImage;
  badImage.WriteInteger(710);
  badImage.WriteInteger(800);
  badImage.WriteInteger(-1);
  badImage.WriteInteger(-1);
  badImage.Seek(0);
  EXPECT_FALSE(ReadBackgroundRecord(badImage, read));
  EXPECT_EQ(read, background);
}

TEST(Background, SetAlphaFromAnother) {
  CBackground background;
  ASSERT_TRUE(MakePlainColourImage(2, 1, kWhite, background.image));
  CBackground other;
  ASSERT_TRUE(MakePlainColourImage(1, 1, 0x000000, other.image));
  background.SetAlphaFrom(other);
  EXPECT_EQ(background.image.Pixel(0, 0).a, 0);
  EXPECT_EQ(background.image.Pixel(1, 0).a, 255);
}

}  // namespace
}  // namespace vrun
