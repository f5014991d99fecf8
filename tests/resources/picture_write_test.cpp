// The PNG and bitmap files we write, read back by independent decoders: libpng for PNG (with
// its CRC and zlib checks on), stb_image for bitmaps.
#include <gtest/gtest.h>
#include <png.h>

#include <fstream>

#include "resources/picture_load.h"
#include "resources/picture_write.h"
#include "runner/scratch_folder.h"

namespace vrun {
namespace {

using testing_support::ScratchFolder;

// Decodes a PNG with libpng into the stored pixel layout (blue, green, red, alpha).
std::optional<TBitmap32> DecodeWithLibpng(const Bytes& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return std::nullopt;
  image.format = PNG_FORMAT_BGRA;
  std::optional<TBitmap32> out = TBitmap32::Create(image.width, image.height);
  if (!out) return std::nullopt;
  if (!png_image_finish_read(&image, nullptr, out->Bytes().data(), 0, nullptr)) {
    return std::nullopt;
  }
  return out;
}

TBitmap32 Sample(std::int32_t width, std::int32_t height) {
  TBitmap32 image = *TBitmap32::Create(width, height);
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      image.SetPixel(x, y,
                     Bgra{static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 13),
                          static_cast<std::uint8_t>(x + y), static_cast<std::uint8_t>(x * y)});
    }
  }
  return image;
}

TEST(PictureWrite, PngReadsBackIdenticallyWithLibpng) {
  for (auto [w, h] : {std::pair{1, 1}, {3, 2}, {64, 17}, {300, 5}}) {
    TBitmap32 image = Sample(w, h);
    Bytes png = EncodePng(image);
    std::optional<TBitmap32> decoded = DecodeWithLibpng(png);
    ASSERT_TRUE(decoded) << w << "x" << h;
    EXPECT_EQ(*decoded, image) << w << "x" << h;
  }
}

TEST(PictureWrite, PngLayoutIsRgbaWithOneDataChunk) {
  Bytes png = EncodePng(Sample(2, 2));
  const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  ASSERT_TRUE(std::equal(signature, signature + 8, png.begin()));
  EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
  EXPECT_EQ(png[24], 8);  // bit depth
  EXPECT_EQ(png[25], 6);  // RGBA
  EXPECT_EQ(png[28], 0);  // no interlace
  EXPECT_EQ(std::string(png.begin() + 37, png.begin() + 41), "IDAT");
  // The end chunk, checksum included, is the same in every PNG file. Readers that stop at the
  // pixels never look at it, but strict ones refuse the file when it is wrong.
  const std::uint8_t end[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
  EXPECT_TRUE(std::equal(end, end + 12, png.end() - 12));
}

TEST(PictureWrite, BitmapReadsBackAndFilesAppearWhole) {
  ScratchFolder scratch;
  TBitmap32 image = Sample(5, 3);
  image.SetPixel(0, 0, Bgra{1, 2, 3, 255});
  Bytes bmp = EncodeBmp(image);
  EXPECT_EQ(DecodePicture(bmp), image);

  ASSERT_TRUE(SavePng(image, scratch / "shot.png"));
  EXPECT_EQ(LoadPictureFile(scratch / "shot.png"), image);
  ASSERT_TRUE(SaveBmp(image, scratch / "shot.bmp"));
  EXPECT_EQ(LoadPictureFile(scratch / "shot.bmp"), image);
  EXPECT_FALSE(SavePng(image, scratch / "no-such-folder/shot.png"));
}

}  // namespace
}  // namespace vrun
