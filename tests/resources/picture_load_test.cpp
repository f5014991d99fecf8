// Pictures from files: each format, GIF frames and their disposal, damaged files, and the
// sprite and background loaders with their results for missing and damaged files.
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <fstream>

#include "resources/background_files.h"
#include "resources/gif_fixture.h"
#include "resources/image_fixtures.h"
#include "resources/picture_load.h"
#include "resources/picture_write.h"
#include "resources/sprite_files.h"
#include "runner/scratch_folder.h"

namespace vrun {
namespace {

using test::GifBuilder;
using test::GifFrame;
using test::SolidImage;
using testing_support::ScratchFolder;

// Bgra lists blue, green, red, then alpha, so red sits in the third field and blue in the first;
// both colours are fully opaque.
constexpr Bgra kRed{0, 0, 255, 255};
constexpr Bgra kBlue{255, 0, 0, 255};
// The tests expect this colour wherever no GIF frame has painted a pixel: under a transparent
// index, past the end of short frame data, and on a frame whose predecessor's disposal cleared the
// screen.
constexpr Bgra kGifCanvas{0, 128, 64, 255};

// Three by two, with the other pixels left as Create gives them and one pixel at alpha 128, so a
// round trip also shows that partial and zero alpha come back exactly.
TBitmap32 Checker() {
  TBitmap32 image = *TBitmap32::Create(3, 2);
  image.SetPixel(0, 0, kRed);
  image.SetPixel(1, 0, Bgra{10, 20, 30, 128});
  image.SetPixel(2, 1, kBlue);
  return image;
}

// The temporary stream closes at the end of the statement, so the whole file is on disk before any
// loader opens it.
void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// Palette: 0 red, 1 blue, 2 white, 3 black.
GifBuilder TwoColourGif(std::uint16_t w, std::uint16_t h) {
  // Palette entries are written as 0xRRGGBB, so index 0 decodes to kRed and index 1 to kBlue.
  return GifBuilder(w, h, {0xFF0000, 0x0000FF, 0xFFFFFF, 0x000000});
}

TEST(PictureLoad, PngAndBmpKeepEveryPixel) {
  TBitmap32 image = Checker();
  EXPECT_EQ(DecodePicture(EncodePng(image)), image);
  EXPECT_EQ(DecodePicture(EncodeBmp(image)), image);
}

// Alpha 0 on every pixel counts as a picture without alpha, so both decoders keep the colour and
// raise every alpha to 255.
TEST(PictureLoad, PicturesWithoutAlphaAreOpaque) {
  TBitmap32 noAlpha = SolidImage(2, 2, Bgra{5, 6, 7, 0});
  std::optional<TBitmap32> png = DecodePicture(EncodePng(noAlpha));
  ASSERT_TRUE(png);
  EXPECT_EQ(png->Pixel(1, 1), (Bgra{5, 6, 7, 255}));
  std::optional<TBitmap32> bmp = DecodePicture(EncodeBmp(noAlpha));
  ASSERT_TRUE(bmp);
  EXPECT_EQ(bmp->Pixel(0, 0), (Bgra{5, 6, 7, 255}));
}

// A solid 16 × 16 picture is encoded by stb at quality 95. JPEG is lossy, so each channel only has
// to land within 3 of its value. JPEG carries no alpha, so the decoded alpha must be 255.
TEST(PictureLoad, Jpeg) {
  std::vector<std::uint8_t> rgb(16 * 16 * 3);
  for (std::size_t i = 0; i < rgb.size(); i += 3) {
    rgb[i] = 200;
    rgb[i + 1] = 100;
    rgb[i + 2] = 50;
  }
  Bytes jpeg;
  // stb hands the encoded file over in chunks. The callback appends each chunk to the Bytes passed
  // as context.
  stbi_write_jpg_to_func(
      [](void* context, void* data, int size) {
        auto* out = static_cast<Bytes*>(context);
        auto* bytes = static_cast<std::uint8_t*>(data);
        out->insert(out->end(), bytes, bytes + size);
      },
      &jpeg, 16, 16, 3, rgb.data(), 95);
  std::optional<TBitmap32> image = DecodePicture(jpeg);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->Width(), 16);
  Bgra pixel = image->Pixel(7, 7);
  EXPECT_NEAR(pixel.r, 200, 3);
  EXPECT_NEAR(pixel.g, 100, 3);
  EXPECT_NEAR(pixel.b, 50, 3);
  EXPECT_EQ(pixel.a, 255);
}

// Only frame 0 carries the disposal under test. Frame 1 paints just (1, 1), so its other pixels
// show what that disposal left behind. Frame 2 uses palette index 2 as transparent.
TEST(PictureLoad, GifFramesFollowTheDisposal) {
  // Frame 0 fills the 2 × 2 screen; frame 1 paints one pixel at (1, 1) and leaves the rest.
  auto build = [](std::optional<int> disposal) {
    return TwoColourGif(2, 2)
        .Add(GifFrame{.width = 2, .height = 2, .indices = {0, 0, 0, 0}, .disposal = disposal})
        .Add(GifFrame{.left = 1, .top = 1, .indices = {1}})
        .Add(GifFrame{.width = 2, .height = 1, .indices = {2, 3}, .transparentIndex = 2})
        .Build();
  };
  // secondFrameTopLeft is what frame 1 shows at (0, 0), a pixel frame 1 never paints.
  struct Case {
    std::optional<int> disposal;
    Bgra secondFrameTopLeft;
  } cases[] = {
      {1, kRed},                   // no disposal: frame 1 is painted over frame 0
      {std::nullopt, kGifCanvas},  // no control block: the canvas is filled again
      {0, kGifCanvas},
      {2, kGifCanvas},
      {3, kGifCanvas},
  };
  // The file is rebuilt for each case, so the only difference between runs is frame 0's disposal.
  // value_or(-1) labels the case with no control block in the failure output.
  for (const Case& c : cases) {
    std::optional<std::vector<TBitmap32>> frames = DecodeGifFrames(build(c.disposal));
    ASSERT_TRUE(frames);
    ASSERT_EQ(frames->size(), 3u);
    EXPECT_EQ((*frames)[0].Pixel(1, 1), kRed);
    EXPECT_EQ((*frames)[1].Pixel(0, 0), c.secondFrameTopLeft) << c.disposal.value_or(-1);
    EXPECT_EQ((*frames)[1].Pixel(1, 1), kBlue);
    // A transparent index leaves the canvas showing; frames are opaque.
    EXPECT_EQ((*frames)[2].Pixel(0, 0), kGifCanvas);
    // Index 3 is black in the palette; the decoded pixel is opaque even though the frame has a
    // transparent index.
    EXPECT_EQ((*frames)[2].Pixel(1, 0), (Bgra{0, 0, 0, 255}));
  }
}

// Under the GIF interlace order, rows are stored as 0 and 8, then 4, then 2 and 6, then the odd
// rows. Giving row y the index y % 4 and checking every row against palette[y % 4] shows that each
// stored row lands back in its place.
TEST(PictureLoad, GifInterlacedRowsAndClipping) {
  std::vector<std::uint8_t> rows;
  for (int y = 0; y < 9; ++y)
    rows.push_back(static_cast<std::uint8_t>(y % 4));
  // Nine rows one pixel wide, stored interlaced; a second frame reaching past the screen.
  Bytes gif = TwoColourGif(1, 9)
                  .Add(GifFrame{.width = 1, .height = 9, .indices = rows, .interlaced = true})
                  .Add(GifFrame{.left = 0,
                                .top = 8,
                                .width = 3,
                                .height = 3,
                                .indices = std::vector<std::uint8_t>(9, 1)})
                  .Build();
  std::optional<std::vector<TBitmap32>> frames = DecodeGifFrames(gif);
  ASSERT_TRUE(frames);
  const Bgra palette[4] = {kRed, kBlue, Bgra{255, 255, 255, 255}, Bgra{0, 0, 0, 255}};
  for (int y = 0; y < 9; ++y)
    EXPECT_EQ((*frames)[0].Pixel(0, y), palette[y % 4]) << y;
  // Of the 3 × 3 frame placed at (0, 8), only (0, 8) lies on the 1 × 9 screen. The rest is clipped
  // away, and the frame keeps the screen width of 1.
  EXPECT_EQ((*frames)[1].Pixel(0, 8), kBlue);
  EXPECT_EQ((*frames)[1].Width(), 1);

  // As a single picture, a GIF gives its first frame on the picture canvas.
  std::optional<TBitmap32> first = DecodePicture(gif);
  ASSERT_TRUE(first);
  // Row 1 holds index 1 in the interlaced frame, so blue here shows that the first frame was
  // chosen.
  EXPECT_EQ(first->Pixel(0, 1), kBlue);
}

// The frame claims 65535 × 65535 but carries three indices. All three fall in row 0, where x = 2
// lies off the 2-pixel screen. Decoding stops when the data ends, and the output stays screen
// sized.
TEST(PictureLoad, GifFrameClaimingAHugeSizeDecodesOnlyWhatIsThere) {
  Bytes gif = TwoColourGif(2, 2)
                  .Add(GifFrame{.width = 65535, .height = 65535, .indices = {1, 1, 0}})
                  .Build();
  std::optional<std::vector<TBitmap32>> frames = DecodeGifFrames(gif);
  ASSERT_TRUE(frames);
  EXPECT_EQ((*frames)[0].Width(), 2);
  EXPECT_EQ((*frames)[0].Pixel(1, 0), kBlue);
  EXPECT_EQ((*frames)[0].Pixel(0, 1), kGifCanvas);  // the data ended long before row 1
}

// In every case DecodePicture must return nothing at all, rather than a partial picture.
TEST(PictureLoad, DamagedFilesDecodeToNothing) {
  Bytes png = EncodePng(Checker());
  Bytes gif =
      TwoColourGif(2, 2).Add(GifFrame{.width = 2, .height = 2, .indices = {0, 1, 2, 3}}).Build();
  // A PNG header claiming 100000 × 100000 pixels: refused before anything is allocated.
  Bytes huge = png;
  // In the PNG layout, bytes 16 to 23 are the header's width and height, four bytes each, most
  // significant byte first.
  huge[16] = 0;
  huge[17] = 1;
  huge[18] = 0x86;
  huge[19] = 0xA0;
  huge[20] = 0;
  huge[21] = 1;
  huge[22] = 0x86;
  huge[23] = 0xA0;
  struct Case {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"empty", {}},
      {"noise", Bytes(64, 0x5A)},
      {"png cut short", Bytes(png.begin(), png.begin() + 40)},
      {"png too large", huge},
      {"gif header only", Bytes(gif.begin(), gif.begin() + 13)},
      {"gif cut in its first frame", Bytes(gif.begin(), gif.begin() + 30)},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(DecodePicture(c.bytes)) << c.what;
  }
  // DecodeGifFrames also refuses a file cut inside its first frame rather than returning what it
  // has decoded so far, and it refuses data that is not a GIF.
  EXPECT_FALSE(DecodeGifFrames(Bytes(gif.begin(), gif.begin() + 30)));
  EXPECT_FALSE(DecodeGifFrames(png));
}

// broken.gif and broken.png hold the same twenty bytes yet end differently, so the file name's
// extension picks the loading path. The upper-case .GIF below still takes the GIF path.
TEST(SpriteFiles, StripsGifsAndFailures) {
  ScratchFolder scratch;
  TBitmap32 strip = SolidImage(6, 2, kRed);
  strip.SetPixel(4, 0, kBlue);
  WriteFile(scratch / "strip.png", EncodePng(strip));
  WriteFile(scratch / "anim.GIF", TwoColourGif(2, 1)
                                      .Add(GifFrame{.width = 2, .indices = {0, 1}})
                                      .Add(GifFrame{.width = 2, .indices = {1, 1}})
                                      .Build());
  WriteFile(scratch / "broken.png", Bytes(20, 1));
  WriteFile(scratch / "broken.gif", Bytes(20, 1));

  CSprite sprite;
  // Cutting the 6-pixel strip into 3 frames makes each frame 2 wide. The blue at x = 4 becomes x =
  // 0 of frame 2, and all frames share one mask.
  SpritePictureOptions options{.frames = 3, .xOrigin = 1, .yOrigin = 1};
  ASSERT_TRUE(LoadSpriteFromPicture(sprite, scratch / "strip.png", options));
  ASSERT_EQ(sprite.Count(), 3);
  EXPECT_EQ(sprite.frames[2].Pixel(0, 0), kBlue);
  EXPECT_EQ(sprite.Width(), 2);
  EXPECT_EQ(sprite.masks.size(), 1u);
  EXPECT_EQ(sprite.xOrigin, 1);

  ASSERT_TRUE(LoadSpriteFromPicture(sprite, scratch / "anim.GIF", options));
  ASSERT_EQ(sprite.Count(), 2);  // every frame of the GIF; the frame count is not used
  EXPECT_EQ(sprite.frames[1].Pixel(0, 0), kBlue);

  // A missing file and an undecodable GIF leave the sprite exactly as it was.
  CSprite before = sprite;
  EXPECT_FALSE(LoadSpriteFromPicture(sprite, scratch / "missing.png", options));
  EXPECT_EQ(sprite, before);
  EXPECT_FALSE(LoadSpriteFromPicture(sprite, scratch / "broken.gif", options));
  EXPECT_EQ(sprite, before);
  EXPECT_FALSE(LoadSpriteFromPicture(sprite, scratch / "broken.png", options));
  EXPECT_EQ(sprite.Count(), 0);  // a picture that does not decode leaves no frames
}

// Frame 1 is fully transparent, to check that such a frame survives the file. The manual box
// applies to each of the two separate masks.
TEST(SpriteFiles, SpriteFileRoundTripAndItsFailures) {
  CSprite sprite;
  sprite.frames = {SolidImage(4, 4, kRed), SolidImage(4, 4, Bgra{1, 2, 3, 0})};
  sprite.xOrigin = 2;
  SpriteFileMasks masks{.settings = {.shape = MaskShape::Rectangle,
                                     .boxKind = MaskBoxKind::Manual,
                                     .manualBox = {1, 0, 2, 3}},
                        .separate = true};
  Bytes file = WriteSpriteFile(sprite, masks);
  CSprite read;
  ASSERT_TRUE(ReadSpriteFile(read, file));
  EXPECT_EQ(read.Count(), 2);
  EXPECT_EQ(read.xOrigin, 2);
  ASSERT_EQ(read.masks.size(), 2u);
  EXPECT_EQ(read.masks[1].box, (RBox{1, 0, 2, 3}));
  // The box's right and bottom edges are inside it: (2, 3) is set, while (3, 3) is not.
  EXPECT_TRUE(read.masks[1].Bit(2, 3));
  EXPECT_FALSE(read.masks[1].Bit(3, 3));

  CSprite before = read;
  // Flipping one bit of the first byte breaks the magic. Cutting three bytes off the end is the
  // second failure; both leave the sprite unchanged.
  Bytes noMagic = file;
  noMagic[0] ^= 1;
  EXPECT_FALSE(ReadSpriteFile(read, noMagic));
  EXPECT_EQ(read, before);
  EXPECT_FALSE(ReadSpriteFile(read, Bytes(file.begin(), file.end() - 3)));
  EXPECT_EQ(read, before);

  // The file is built by hand with the right magic and a compressed body holding only the version
  // 700. Unlike the failures above, refusing it leaves the sprite with no frames.
  CStream body;
  body.WriteInteger(700);
  CStream wrongVersion;
  wrongVersion.WriteInteger(kResourceFileMagic);
  wrongVersion.WriteCompressedSubStream(body.Content());
  EXPECT_FALSE(ReadSpriteFile(read, wrongVersion.Content()));
  EXPECT_EQ(read.Count(), 0);
}

TEST(BackgroundFiles, FileRoundTripPictureAndFailures) {
  ScratchFolder scratch;
  // Pixel (1, 1) is made fully transparent with a colour of its own, so the read-back shows the
  // colour being replaced.
  CBackground background(SolidImage(2, 2, kRed));
  background.image.SetPixel(1, 1, Bgra{9, 9, 9, 0});
  CBackground read;
  ASSERT_TRUE(ReadBackgroundFile(read, WriteBackgroundFile(background)));
  // Transparent pixels take a neighbour's colour on the way in.
  EXPECT_EQ(read.image.Pixel(1, 1), (Bgra{0, 0, 255, 0}));
  EXPECT_EQ(read.image.Pixel(0, 0), kRed);

  WriteFile(scratch / "back.bmp", EncodeBmp(SolidImage(3, 1, kBlue)));
  // {} takes the default picture options. The BMP loads as a 3-pixel-wide background.
  ASSERT_TRUE(LoadBackgroundFromPicture(read, scratch / "back.bmp", {}));
  EXPECT_EQ(read.Width(), 3);
  CBackground before = read;
  EXPECT_FALSE(LoadBackgroundFromPicture(read, scratch / "missing.bmp", {}));
  // Neither the missing picture nor a plain BMP read as a background file changes the background
  // already loaded.
  EXPECT_FALSE(LoadBackgroundFromFile(read, scratch / "back.bmp"));  // no magic
  EXPECT_EQ(read, before);
}

}  // namespace
}  // namespace vrun
