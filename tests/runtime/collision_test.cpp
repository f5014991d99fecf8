// The overlap tests on tiny masks drawn as text: boxes first, then masks under the plain,
// scaled and rotated mappings, for instance pairs, points, rectangles, ellipses and lines.
#include "runtime/collision.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/mask_placement.h"

namespace vrun {
namespace {

// '#' a set mask pixel, '.' a clear one; the box is that of the set pixels.
TMask MaskFromArt(const std::vector<std::string>& rows) {
  TMask mask;
  mask.height = static_cast<std::int32_t>(rows.size());
  mask.width = static_cast<std::int32_t>(rows.front().size());
  mask.bits.assign(static_cast<std::size_t>(mask.width * mask.height), 0);
  mask.box = RBox{mask.width, mask.height, -1, -1};
  for (std::int32_t y = 0; y < mask.height; ++y) {
    for (std::int32_t x = 0; x < mask.width; ++x) {
      if (rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] != '#') continue;
      mask.SetBit(x, y, true);
      mask.box = RBox{std::min(mask.box.left, x), std::min(mask.box.top, y),
                      std::max(mask.box.right, x), std::max(mask.box.bottom, y)};
    }
  }
  return mask;
}

// A sprite with one image per mask (separate masks when more than one), origin (0, 0).
CSprite SpriteFromArt(const std::vector<std::vector<std::string>>& masks) {
  CSprite sprite;
  for (const auto& rows : masks) {
    TMask mask = MaskFromArt(rows);
    sprite.frames.push_back(*TBitmap32::Create(mask.width, mask.height));
    const RBox& box = sprite.masks.empty() ? mask.box : sprite.boundingBox;
    sprite.boundingBox =
        RBox{std::min(box.left, mask.box.left), std::min(box.top, mask.box.top),
             std::max(box.right, mask.box.right), std::max(box.bottom, mask.box.bottom)};
    sprite.masks.push_back(std::move(mask));
  }
  sprite.separateMasks = sprite.masks.size() > 1;
  return sprite;
}

enum Shape : std::int32_t { kBlock, kRing, kDot, kBar, kNoImages, kTwoImages, kCorner };

class CollisionTest : public ::testing::Test {
 protected:
  CollisionTest() {
    Add(SpriteFromArt({{"####", "####", "####", "####"}}));
    Add(SpriteFromArt({{"#####", "#...#", "#...#", "#...#", "#####"}}));
    Add(SpriteFromArt({{"#"}}));
    Add(SpriteFromArt({{"########"}}));
    CSprite empty;
    empty.boundingBox = RBox{0, 0, 3, 3};
    Add(std::move(empty));
    Add(SpriteFromArt({{"#.", ".."}, {"..", ".#"}}));
    // One pixel set, but the box says the whole 2 x 2 square.
    CSprite corner = SpriteFromArt({{"#.", ".."}});
    corner.boundingBox = RBox{0, 0, 1, 1};
    Add(std::move(corner));
  }

  void Add(CSprite sprite) {
    const auto index = sprites_.Add("spr", std::move(sprite));
    CObject object;
    object.sprite = index;
    objects_.Add("obj", object);
  }

  CInstance& Make(Shape shape, double x, double y) {
    instances_.push_back(std::make_unique<CInstance>(
        tables_, 100001 + static_cast<int>(instances_.size()), shape, x, y));
    return *instances_.back();
  }

  ObjectTable objects_;
  SpriteTable sprites_;
  InstanceTables tables_{&objects_, &sprites_};
  std::vector<std::unique_ptr<CInstance>> instances_;
};

TEST_F(CollisionTest, InstancesMeetByBoxThenByMask) {
  struct Case {
    Shape a;
    double ax, ay;
    Shape b;
    double bx, by;
    bool byBox, byMask;
  };
  const Case cases[] = {
      {kBlock, 0, 0, kBlock, 4, 0, false, false},  // boxes touch along an edge only
      {kBlock, 0, 0, kBlock, 3, 0, true, true},    // one shared column
      {kRing, 0, 0, kDot, 2, 2, true, false},      // in the ring's hole
      {kRing, 0, 0, kDot, 4, 2, true, true},       // on its right side
      {kCorner, 0, 0, kDot, 1, 1, true, false},    // inside the box, off the one pixel
      {kBlock, 0, 0, kDot, 3.5, 0, false, false},  // the dot's box rounds to 4 (halves to even)
      {kBlock, 0, 0, kDot, 2.5, 0, true, true},    // ... and to 2 here
  };
  for (const Case& c : cases) {
    CInstance& a = Make(c.a, c.ax, c.ay);
    CInstance& b = Make(c.b, c.bx, c.by);
    SCOPED_TRACE(::testing::Message()
                 << c.a << " at " << c.ax << " and " << c.b << " at " << c.bx << "," << c.by);
    EXPECT_EQ(InstancesMeet(a, b, false), c.byBox);
    EXPECT_EQ(InstancesMeet(a, b, true), c.byMask);
    EXPECT_EQ(InstancesMeet(b, a, true), c.byMask);
  }
}

TEST_F(CollisionTest, ScaledMasksCoverTheScaledPixels) {
  CInstance& wide = Make(kBlock, 0, 0);
  wide.SetImageXScale(2);  // columns 0..7
  EXPECT_TRUE(InstancesMeet(wide, Make(kDot, 7, 0), true));
  EXPECT_FALSE(InstancesMeet(wide, Make(kDot, 8, 0), false));

  // Mirrored about x = 10: the mask covers 7..10 while the box reaches further left.
  CInstance& mirrored = Make(kBlock, 10, 0);
  mirrored.SetImageXScale(-1);
  EXPECT_TRUE(InstancesMeet(mirrored, Make(kDot, 7, 0), true));
  EXPECT_TRUE(InstancesMeet(mirrored, Make(kDot, 10, 3), true));
  EXPECT_FALSE(InstancesMeet(mirrored, Make(kDot, 11, 0), true));

  // A scale of 0 covers nothing and divides by nothing.
  CInstance& flat = Make(kBlock, 0, 0);
  flat.SetImageYScale(0);
  EXPECT_FALSE(InstancesMeet(flat, Make(kDot, 0, 0), true));
  EXPECT_FALSE(CollidesWithPoint(flat, 0, 0, true));
  EXPECT_FALSE(CollidesWithLine(flat, -5, -3, 5, 3, true));
}

// An 8 x 1 bar turned 30 degrees about its origin at (0, 0) rises to the right: room pixel
// (px, py) maps to (px cos 30 - py sin 30, py cos 30 + px sin 30).
TEST_F(CollisionTest, RotatedMasksMapByTheTurn) {
  CInstance& bar = Make(kBar, 0, 0);
  bar.SetImageAngle(30);
  // sin 30 x 7 comes out just below 3.5, so the top rounds to -3.
  EXPECT_EQ(bar.BoundingBox(), (RBox{0, -3, 6, 0}));
  struct Case {
    double x, y;
    bool covered;
  };
  const Case cases[] = {{6, -3, true}, {4, -2, true}, {3, -2, false}, {6, 0, false}, {0, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(CollidesWithPoint(bar, c.x, c.y, true), c.covered);
    // An unturned dot there: both map by rotation, the dot by a turn of 0.
    EXPECT_EQ(InstancesMeet(bar, Make(kDot, c.x, c.y), true), c.covered);
  }
}

TEST_F(CollisionTest, PointTestTakesTheBoxOnRealsThenTheRoundedPixel) {
  CInstance& block = Make(kBlock, 10, 10);
  struct Case {
    double x, y;
    bool byBox, byMask;
  };
  const Case cases[] = {
      {10, 10, true, true},    {13.4, 10, true, true}, {13.6, 10, true, false},
      {9.5, 10, false, false}, {14, 13, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(CollidesWithPoint(block, c.x, c.y, false), c.byBox);
    EXPECT_EQ(CollidesWithPoint(block, c.x, c.y, true), c.byMask);
  }
}

TEST_F(CollisionTest, RectanglesAndEllipsesScanOnlyWhatTheyShareWithTheBox) {
  CInstance& ring = Make(kRing, 0, 0);
  EXPECT_TRUE(CollidesWithRectangle(ring, 1, 1, 3, 3, false));
  EXPECT_FALSE(CollidesWithRectangle(ring, 1, 1, 3, 3, true));
  EXPECT_FALSE(CollidesWithRectangle(ring, 3, 3, 1, 1, true));  // any corner order
  EXPECT_TRUE(CollidesWithRectangle(ring, 1, 1, 4, 3, true));
  EXPECT_FALSE(CollidesWithRectangle(ring, 5, 0, 9, 9, false));

  // A circle of radius 0 is the rectangle test of its point.
  EXPECT_FALSE(CollidesWithEllipse(ring, 2, 2, 2, 2, true));
  EXPECT_TRUE(CollidesWithEllipse(ring, 0, 2, 0, 2, true));

  // The circle's centre is beside neither side of the box and no corner is inside it.
  CInstance& block = Make(kBlock, 0, 0);
  EXPECT_FALSE(CollidesWithEllipse(block, 2.5, 2.5, 9.5, 9.5, false));
  // Here the corner (3, 3) is inside: the box counts, and the corner pixel is set.
  EXPECT_TRUE(CollidesWithEllipse(block, 1.5, 1.5, 8.5, 8.5, false));
  EXPECT_TRUE(CollidesWithEllipse(block, 1.5, 1.5, 8.5, 8.5, true));
  // Inside the ring's box but only over its hole.
  EXPECT_FALSE(CollidesWithEllipse(ring, 1, 1, 3, 3, true));
}

TEST_F(CollisionTest, LinesAreClippedToTheBoxThenWalkedOverTheMask) {
  CInstance& ring = Make(kRing, 0, 0);
  struct Case {
    double x1, y1, x2, y2;
    bool byBox, byMask;
  };
  const Case cases[] = {
      {0, 2, 100, 2, true, true},        // level: the rectangle of the row
      {1, 2, 3, 2, true, false},         // level, inside the hole
      {1, 1, 3, 3, true, false},         // diagonal inside the hole
      {0, -2, 4, 2, true, true},         // crosses the top side at (2, 0)
      {-10, -10, 10, 10, true, true},    // clipped to (0, 0) .. (5, 5)
      {-10, 10, 10, 12, false, false},   // below the box
      {-10, -10, 10, -8, false, false},  // above it
      {2, 9, 2, -9, true, true},         // upright through the top and bottom sides
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2);
    EXPECT_EQ(CollidesWithLine(ring, c.x1, c.y1, c.x2, c.y2, false), c.byBox);
    EXPECT_EQ(CollidesWithLine(ring, c.x1, c.y1, c.x2, c.y2, true), c.byMask);
  }
  // A steep line is walked row by row: through the hole, then through the bottom side.
  EXPECT_FALSE(CollidesWithLine(ring, 2, 1, 3, 3, true));
  EXPECT_TRUE(CollidesWithLine(ring, 2, 1, 3, 4, true));
}

TEST_F(CollisionTest, MissingMasksDestroyedInstancesAndSelfNeverMeet) {
  CInstance& block = Make(kBlock, 0, 0);
  EXPECT_FALSE(InstancesMeet(block, block, false));

  // A sprite without images keeps its box for the box tests only.
  CInstance& empty = Make(kNoImages, 0, 0);
  EXPECT_TRUE(InstancesMeet(block, empty, false));
  EXPECT_FALSE(InstancesMeet(block, empty, true));
  EXPECT_TRUE(CollidesWithPoint(empty, 1, 1, false));
  EXPECT_FALSE(CollidesWithPoint(empty, 1, 1, true));
  EXPECT_EQ(CollisionMask(empty), nullptr);

  CInstance& dot = Make(kDot, 1, 1);
  dot.destroyed = true;
  EXPECT_FALSE(InstancesMeet(block, dot, false));
  EXPECT_FALSE(CollidesWithPoint(dot, 1, 1, false));
  EXPECT_FALSE(CollidesWithRectangle(dot, 0, 0, 5, 5, false));
  EXPECT_FALSE(CollidesWithEllipse(dot, 0, 0, 5, 5, false));
  EXPECT_FALSE(CollidesWithLine(dot, 0, 0, 5, 5, false));
}

TEST_F(CollisionTest, TheImageIndexChoosesTheMask) {
  // Image 0 sets its top-left pixel, image 1 its bottom-right one.
  CInstance& two = Make(kTwoImages, 0, 0);
  struct Case {
    double imageIndex;
    bool topLeft;
  };
  for (const Case c : {Case{0, true}, Case{0.9, true}, Case{1.7, false}, Case{-0.5, false},
                       Case{2, true}, Case{-2, true}}) {
    SCOPED_TRACE(c.imageIndex);
    two.image_index = c.imageIndex;
    EXPECT_EQ(CollidesWithPoint(two, 0, 0, true), c.topLeft);
    EXPECT_EQ(CollidesWithPoint(two, 1, 1, true), !c.topLeft);
  }
}

}  // namespace
}  // namespace vrun
