// Collision masks: the stored record's order and bit layout, building each shape and box kind,
// tolerance, and merging the masks of several frames.
#include <gtest/gtest.h>

#include "resources/image_fixtures.h"
#include "resources/mask.h"

namespace vrun {
namespace {

using test::ImageFromRows;
using test::SolidImage;

// The set bits of a mask as rows of '#' and '.', for readable comparisons.
std::vector<std::string> BitRows(const TMask& mask) {
  // Row y of the result holds the cells x = 0 to width - 1, read through Bit, so the strings show
  // the picture whatever order the bits vector uses.
  std::vector<std::string> rows;
  for (std::int32_t y = 0; y < mask.height; ++y) {
    std::string row;
    for (std::int32_t x = 0; x < mask.width; ++x)
      row += mask.Bit(x, y) ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

// Writes the fields in the order the reader takes them: version, width, height, the box as left,
// right, bottom, top, then one integer per bit. It seeks back to the start so ReadMaskRecord
// begins at the version.
CStream MaskRecord(std::int32_t version, std::int32_t width, std::int32_t height,
                   std::vector<std::int32_t> boxLeftRightBottomTop,
                   std::vector<std::int32_t> bits) {
  CStream stream;
  stream.WriteInteger(version);
  stream.WriteInteger(width);
  stream.WriteInteger(height);
  for (std::int32_t v : boxLeftRightBottomTop)
    stream.WriteInteger(v);
  for (std::int32_t bit : bits)
    stream.WriteInteger(bit);
  stream.Seek(0);
  return stream;
}

TEST(MaskRecord, BoxOrderAndBitsByColumn) {
  // A bit's index is x * height + y, so the stored 7 at index 5 is cell (2,1), and it reads back
  // as 1.
  CStream stream = MaskRecord(800, 3, 2, {2, 5, 7, 1}, {1, 0, 0, 0, 0, 7});
  TMask mask;
  ASSERT_TRUE(ReadMaskRecord(stream, mask));
  EXPECT_EQ(mask.box, (RBox{2, 1, 5, 7}));  // read as stored, though past the mask's area
  // Column by column: column 0 holds (0,0),(0,1), then column 1, then column 2.
  EXPECT_EQ(mask.bits, (std::vector<std::uint8_t>{1, 0, 0, 0, 0, 1}));
  EXPECT_EQ(BitRows(mask), (std::vector<std::string>{"#..", "..#"}));
  // Right 5 is cut to width - 1 = 2 and bottom 7 to height - 1 = 1; left 2 and top 1 already lie
  // inside.
  EXPECT_EQ(mask.ClampedBox(), (RBox{2, 1, 2, 1}));

  CStream written;
  WriteMaskRecord(written, mask);
  // The expected bytes hold 1 where the input held 7, so the writer stores each bit as 0 or 1 but
  // writes the unclamped box back unchanged.
  CStream expected = MaskRecord(800, 3, 2, {2, 5, 7, 1}, {1, 0, 0, 0, 0, 1});
  EXPECT_EQ(written.Content(), expected.Content());
}

TEST(MaskRecord, RejectsBadVersionAndSizesAndShortData) {
  TMask mask;
  CStream wrongVersion = MaskRecord(710, 1, 1, {0, 0, 0, 0}, {1});
  EXPECT_FALSE(ReadMaskRecord(wrongVersion, mask));
  CStream negative = MaskRecord(800, -2, -3, {0, 0, 0, 0}, {1, 1, 1, 1, 1, 1});
  EXPECT_FALSE(ReadMaskRecord(negative, mask));
  // Width times height overflows 32 bits here, and the read returns false even though no bit data
  // follows, so the sizes are checked before any bit is read.
  CStream overflowing = MaskRecord(800, 0x7FFFFFFF, 0x7FFFFFFF, {0, 0, 0, 0}, {});
  EXPECT_FALSE(ReadMaskRecord(overflowing, mask));
  // A million bits are claimed but only two follow, so the read runs off the end and throws
  // StreamError.
  CStream shortBits = MaskRecord(800, 1000, 1000, {0, 0, 0, 0}, {1, 1});
  EXPECT_THROW(ReadMaskRecord(shortBits, mask), StreamError);
  EXPECT_EQ(mask, TMask{});  // nothing was half read into it
}

TEST(MaskRecord, BoxWhollyOutsideClampsToEmpty) {
  TMask mask;
  // The stored edges are left 10, right 20, bottom 30 and top 15, and each lies beyond the 2 by 2
  // area.
  CStream stream = MaskRecord(800, 2, 2, {10, 20, 30, 15}, {1, 1, 1, 1});
  ASSERT_TRUE(ReadMaskRecord(stream, mask));
  EXPECT_TRUE(mask.ClampedBox().IsEmpty());
}

TEST(MaskBuild, PreciseHonoursTheTolerance) {
  TBitmap32 image = ImageFromRows({".1#", "9.."});  // alphas 0, 28, 255 / 252, 0, 0
  // A pixel is set only when its alpha exceeds the tolerance: at 28 the alpha-28 pixel drops out,
  // and at 254 only the alpha-255 pixel stays, so the box shrinks to that one cell.
  struct Case {
    std::int32_t tolerance;
    std::vector<std::string> rows;
    RBox box;
  } cases[] = {
      {0, {".##", "#.."}, {0, 0, 2, 1}},
      {28, {"..#", "#.."}, {0, 0, 2, 1}},
      {254, {"..#", "..."}, {2, 0, 2, 0}},
  };
  for (const Case& c : cases) {
    MaskSettings settings;
    settings.tolerance = c.tolerance;
    TMask mask = BuildMask(image, settings);
    EXPECT_EQ(BitRows(mask), c.rows) << "tolerance " << c.tolerance;
    EXPECT_EQ(mask.box, c.box) << "tolerance " << c.tolerance;
  }
}

// The disk drops only the four corners, and the diamond keeps cells whose |dx| + |dy| from the
// centre (2,2) is at most 2.
TEST(MaskBuild, ShapesOverTheirBox) {
  TBitmap32 image = SolidImage(5, 5, Bgra{0, 0, 0, 255});
  struct Case {
    MaskShape shape;
    std::vector<std::string> rows;
  } cases[] = {
      {MaskShape::Rectangle, {"#####", "#####", "#####", "#####", "#####"}},
      {MaskShape::Disk, {".###.", "#####", "#####", "#####", ".###."}},
      {MaskShape::Diamond, {"..#..", ".###.", "#####", ".###.", "..#.."}},
  };
  for (const Case& c : cases) {
    MaskSettings settings;
    settings.shape = c.shape;
    settings.boxKind = MaskBoxKind::FullImage;
    EXPECT_EQ(BitRows(BuildMask(image, settings)), c.rows) << static_cast<int>(c.shape);
  }
}

// With a full-image box the disk fills the 4 by 4 box whatever the pixels hold.
TEST(MaskBuild, DiskOverAFourByFourBox) {
  MaskSettings settings;
  settings.shape = MaskShape::Disk;
  settings.boxKind = MaskBoxKind::FullImage;
  TMask mask = BuildMask(SolidImage(4, 4, Bgra{}), settings);
  // Centre (1.5, 1.5), radii 2: (0,0) gives 0.5625 + 0.5625, outside; (0,1) inside.
  EXPECT_FALSE(mask.Bit(0, 0));
  EXPECT_TRUE(mask.Bit(0, 1));
  EXPECT_TRUE(mask.Bit(1, 0));
}

// The one opaque pixel at (1,1) gives the automatic box; each case then checks that a rectangle
// sets exactly the cells inside the expected box.
TEST(MaskBuild, BoxKinds) {
  TBitmap32 image = ImageFromRows({"....", ".#..", "....", "...."});
  MaskSettings settings;
  settings.shape = MaskShape::Rectangle;
  struct Case {
    MaskBoxKind kind;
    RBox manual;
    RBox expected;
  } cases[] = {
      {MaskBoxKind::Automatic, {}, {1, 1, 1, 1}},
      {MaskBoxKind::FullImage, {}, {0, 0, 3, 3}},
      {MaskBoxKind::Manual, {2, 1, 3, 2}, {2, 1, 3, 2}},
      // A manual box reaching outside is cut to the image.
      {MaskBoxKind::Manual, {-5, -5, 40, 1}, {0, 0, 3, 1}},
  };
  for (const Case& c : cases) {
    settings.boxKind = c.kind;
    settings.manualBox = c.manual;
    TMask mask = BuildMask(image, settings);
    EXPECT_EQ(mask.box, c.expected);
    for (std::int32_t x = 0; x < 4; ++x) {
      for (std::int32_t y = 0; y < 4; ++y) {
        // Box edges are inclusive: right and bottom name the last cells inside.
        bool inside = x >= c.expected.left && x <= c.expected.right && y >= c.expected.top &&
                      y <= c.expected.bottom;
        EXPECT_EQ(mask.Bit(x, y), inside) << x << "," << y;
      }
    }
  }
}

TEST(MaskBuild, TransparentImageAndNoImage) {
  // When no pixel rises above the tolerance, the box comes out inverted, with left and top at 9
  // and right and bottom at 0, and no bit is set.
  TMask mask = BuildMask(SolidImage(10, 10, Bgra{255, 255, 255, 0}), MaskSettings{});
  EXPECT_EQ(mask.box, (RBox{9, 9, 0, 0}));
  EXPECT_TRUE(std::all_of(mask.bits.begin(), mask.bits.end(), [](auto b) { return b == 0; }));

  TMask none = BuildMask(TBitmap32(), MaskSettings{});
  EXPECT_EQ(none.width, 0);
  EXPECT_EQ(none.box, RBox{});
}

TEST(MaskMerge, PreciseOrsTheBitsAndUnitesTheBoxes) {
  MaskSettings settings;
  TMask mask = BuildMask(ImageFromRows({"#..", "..."}), settings);
  // The merge keeps the first mask's 3 by 2 size, while the box grows to the union of {0,0,0,0}
  // and the other mask's {2,1,3,2}.
  TMask other = BuildMask(ImageFromRows({"....", "...#", "..#."}), settings);
  MergeMask(mask, other, settings);
  EXPECT_EQ(BitRows(mask),
            (std::vector<std::string>{"#..", "..."}));  // (3,1) and (2,2) fall outside
  EXPECT_EQ(mask.box, (RBox{0, 0, 3, 2}));              // the box may reach past frame 0

  // A later merge still ORs in the bits that fit, here (1,1).
  TMask third = BuildMask(ImageFromRows({"...", ".#."}), settings);
  MergeMask(mask, third, settings);
  EXPECT_EQ(BitRows(mask), (std::vector<std::string>{"#..", ".#."}));
}

TEST(MaskMerge, ShapesAreDrawnAnewOverTheCombinedBox) {
  MaskSettings settings;
  settings.shape = MaskShape::Diamond;
  TMask mask = BuildMask(ImageFromRows({"#....", ".....", ".....", ".....", "....."}), settings);
  TMask other = BuildMask(ImageFromRows({".....", ".....", ".....", ".....", "....#"}), settings);
  // The diamond is drawn again over the united box {0,0,4,4} instead of ORing the two one-pixel
  // diamonds.
  MergeMask(mask, other, settings);
  EXPECT_EQ(mask.box, (RBox{0, 0, 4, 4}));
  EXPECT_EQ(BitRows(mask), (std::vector<std::string>{"..#..", ".###.", "#####", ".###.", "..#.."}));

  settings.shape = MaskShape::Rectangle;
  TMask rect = BuildMask(ImageFromRows({"#..", "..."}), settings);
  // The united box {0,0,2,1} covers the whole 3 by 2 mask, so the rectangle sets every bit.
  MergeMask(rect, BuildMask(ImageFromRows({"...", "..#"}), settings), settings);
  EXPECT_EQ(BitRows(rect), (std::vector<std::string>{"###", "###"}));
}

}  // namespace
}  // namespace vrun
