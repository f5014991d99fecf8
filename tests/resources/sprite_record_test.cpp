// The stored sprite and image records: round trips, each record's version check, sizes from
// damaged data, and the derived bounding box.
#include <gtest/gtest.h>

#include "resources/image_fixtures.h"
#include "resources/sprite.h"

namespace vrun {
namespace {

using test::ImageFromRows;

// Each 3 × 2 frame has one set pixel, at (0, 0) and (2, 1), so the union box is {0, 0, 2, 1}. The
// origin fields take one negative and one positive value.
CSprite TwoFrameSprite(bool separate) {
  CSprite sprite;
  sprite.frames = {ImageFromRows({"#..", "..."}), ImageFromRows({"...", "..#"})};
  sprite.xOrigin = -4;
  sprite.yOrigin = 9;
  sprite.RebuildMasks(separate, MaskSettings{});
  return sprite;
}

// The read must consume exactly what the writer produced, leaving nothing in the stream.
CSprite RoundTrip(const CSprite& sprite) {
  CStream stream;
  WriteSpriteRecord(stream, sprite);
  stream.Seek(0);
  CSprite read;
  EXPECT_TRUE(ReadSpriteRecord(stream, read));
  EXPECT_EQ(stream.Remaining(), 0u);
  return read;
}

TEST(SpriteRecord, RoundTripsWithOneOrSeparateMasks) {
  for (bool separate : {false, true}) {
    CSprite sprite = TwoFrameSprite(separate);
    CSprite read = RoundTrip(sprite);
    EXPECT_EQ(read, sprite);
    EXPECT_EQ(read.masks.size(), separate ? 2u : 1u);
    EXPECT_EQ(read.boundingBox, (RBox{0, 0, 2, 1}));
    // Texture ids are not stored: each frame reads back as -1.
    EXPECT_EQ(read.textures, (std::vector<std::int32_t>{-1, -1}));
  }
  CSprite empty;
  EXPECT_EQ(RoundTrip(empty), empty);
}

// The trace starts at (2, 1, 0, 0). After {1, 0, 1, 0} it becomes (1, 0, 1, 0), and after {2, 1,
// 2, 1} it becomes (1, 0, 2, 1).
TEST(SpriteRecord, SeparateMasksGiveTheUnionBox) {
  CSprite sprite = TwoFrameSprite(true);
  sprite.masks[0].box = RBox{1, 0, 1, 0};
  sprite.masks[1].box = RBox{2, 1, 2, 1};
  sprite.ComputeBoundingBox();
  // The start (width-1, height-1, 0, 0) is widened by each mask.
  EXPECT_EQ(sprite.boundingBox, (RBox{1, 0, 2, 1}));
}

// A sprite record with one 1 × 1 frame and one mask; `tweak` changes the fields by name.
struct RecordFields {
  // The defaults form a record that is accepted: version 800 for the sprite, image and mask, one 1
  // × 1 frame and 4 pixel bytes, one Bgra pixel.
  std::int32_t spriteVersion = 800;
  std::int32_t frameCount = 1;
  std::int32_t imageVersion = 800;
  std::int32_t width = 1;
  std::int32_t height = 1;
  std::int32_t pixelBytes = 4;
  std::int32_t maskVersion = 800;
};

// Each frame is an image record of version, width, height and a sub-stream of pixel bytes. After
// the frames come a boolean, the mask version and seven integers.
CStream Record(const RecordFields& f) {
  CStream s;
  s.WriteInteger(f.spriteVersion);
  s.WriteInteger(0);
  s.WriteInteger(0);
  s.WriteInteger(f.frameCount);
  s.WriteInteger(f.imageVersion);
  s.WriteInteger(f.width);
  s.WriteInteger(f.height);
  s.WriteSubStream(Bytes(static_cast<std::size_t>(f.pixelBytes), 0xFF));
  s.WriteBoolean(false);
  s.WriteInteger(f.maskVersion);
  for (std::int32_t v : {1, 1, 0, 0, 0, 0, 1})
    s.WriteInteger(v);
  s.Seek(0);
  return s;
}

// -1 × -1 has the positive product 1 and is still refused. 0x40000000 squared does not fit in 32
// bits. Too few pixel bytes or too many frames make the reader run out of data and throw. In every
// refused case, thrown or returned, the target sprite must stay as it was.
TEST(SpriteRecord, VersionsAndSizesAreChecked) {
  struct Case {
    const char* what;
    RecordFields fields;
    bool accepted;
    bool throws;
  } cases[] = {
      {"valid", {}, true, false},
      {"sprite version", {.spriteVersion = 710}, false, false},
      {"image version", {.imageVersion = 710}, false, false},
      {"mask version", {.maskVersion = 0}, false, false},
      {"negative sides with a positive product", {.width = -1, .height = -1}, false, false},
      {"overflowing product", {.width = 0x40000000, .height = 0x40000000}, false, false},
      {"pixels shorter than the size", {.width = 2, .height = 1}, false, true},
      {"more frames than data", {.frameCount = 1000000}, false, true},
  };
  for (const Case& c : cases) {
    CStream stream = Record(c.fields);
    CSprite sprite = TwoFrameSprite(false);
    CSprite before = sprite;
    if (c.throws) {
      EXPECT_THROW(ReadSpriteRecord(stream, sprite), StreamError) << c.what;
    } else {
      EXPECT_EQ(ReadSpriteRecord(stream, sprite), c.accepted) << c.what;
    }
    if (!c.accepted) {
      EXPECT_EQ(sprite, before) << c.what << ": the sprite changed";
    }
  }
}

// For a 1 × 1 image, only the first four of the six bytes are kept, one pixel.
TEST(SpriteRecord, ImageRecordKeepsOnlyTheFirstPixelBytes) {
  CStream stream;
  stream.WriteInteger(800);
  stream.WriteInteger(1);
  stream.WriteInteger(1);
  stream.WriteSubStream(Bytes{1, 2, 3, 4, 5, 6});
  stream.Seek(0);
  TBitmap32 image;
  ASSERT_TRUE(ReadImageRecord(stream, image));
  EXPECT_EQ(image.Pixel(0, 0), (Bgra{1, 2, 3, 4}));
  EXPECT_EQ(image.Pixel(1, 0), Bgra{});  // outside reads as zero
}

// Frame i has width i + 1. Indices wrap around the count, so -1 gives frame 3 (width 4) and 5
// gives frame 1. Masks wrap the same way while masks are separate.
TEST(Sprite, FramesWrapAndEmptySpritesAreSafe) {
  CSprite sprite;
  for (int i = 0; i < 4; ++i)
    sprite.frames.push_back(*TBitmap32::Create(i + 1, 1));
  sprite.RebuildMasks(true, MaskSettings{});
  EXPECT_EQ(sprite.Frame(-1)->Width(), 4);
  EXPECT_EQ(sprite.Frame(5)->Width(), 2);
  EXPECT_EQ(sprite.MaskForFrame(5), &sprite.masks[1]);
  EXPECT_EQ(sprite.MaskForFrame(-5), &sprite.masks[3]);
  sprite.RebuildMasks(false, MaskSettings{});
  // With one shared mask, every frame uses masks[0].
  EXPECT_EQ(sprite.MaskForFrame(3), &sprite.masks[0]);

  CSprite empty;
  // An empty sprite still reports a 1 × 1 size.
  EXPECT_EQ(empty.Width(), 1);
  EXPECT_EQ(empty.Height(), 1);
  EXPECT_EQ(empty.Frame(7), nullptr);
  EXPECT_EQ(empty.MaskForFrame(-3), nullptr);
  EXPECT_EQ(empty.TextureOfFrame(0), -1);
  empty.RebuildMasks(true, MaskSettings{});
  EXPECT_TRUE(empty.masks.empty());
  EXPECT_EQ(empty.boundingBox, RBox{});
  CSprite copy = empty;
  EXPECT_TRUE(copy.masks.empty());
}

TEST(Sprite, CopiesAreDeepAndGetTheirOwnTextures) {
  CSprite sprite = TwoFrameSprite(false);
  sprite.textures = {5, 6};
  CSprite copy = sprite;
  // The copy compares equal although its textures differ from {5, 6}, so == does not compare
  // textures.
  EXPECT_EQ(copy, sprite);
  EXPECT_EQ(copy.textures, (std::vector<std::int32_t>{-1, -1}));
  copy.frames[0].SetPixel(0, 0, Bgra{1, 1, 1, 1});
  EXPECT_NE(copy.frames[0], sprite.frames[0]);
}

}  // namespace
}  // namespace vrun
