// CInstance on its own: creation from the object, the bounding box, the two forms of motion
// kept in step, friction and gravity, animation, and copying.
#include "runtime/instance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "instance_fixtures.h"

namespace vrun {
namespace {

using namespace instance_testing;

// Builds each CInstance straight from the test game's tables, outside any instance list, so these
// tests see one instance on its own.
class InstanceTest : public ::testing::Test {
 protected:
  // Every instance made here has id 100001; the test that needs many distinct instances builds
  // them directly.
  CInstance Make(std::int32_t object, double x = 0, double y = 0) {
    return CInstance(game_.tables, 100001, object, x, y);
  }
  TestGame game_;
};

TEST_F(InstanceTest, CreationTakesTheObjectsSettingsAndDefaults) {
  CInstance instance = Make(kBase, 10, 20);
  EXPECT_EQ(instance.id(), 100001);
  EXPECT_EQ(instance.object_index(), kBase);
  EXPECT_EQ(instance.sprite_index(), kSquare);
  EXPECT_EQ(instance.mask_index(), -1);
  EXPECT_EQ(instance.depth, 5);
  EXPECT_TRUE(instance.solid);
  EXPECT_TRUE(instance.visible);
  EXPECT_FALSE(instance.persistent);
  for (double value : {instance.x(), instance.xstart, instance.xprevious})
    EXPECT_EQ(value, 10);
  for (double value : {instance.y(), instance.ystart, instance.yprevious})
    EXPECT_EQ(value, 20);
  for (std::int32_t alarm : instance.alarm)
    EXPECT_EQ(alarm, -1);
  EXPECT_EQ(instance.image_blend, 16777215);
  EXPECT_EQ(instance.image_speed, 1);
  EXPECT_EQ(instance.gravity_direction, 270);
  EXPECT_EQ(instance.path_index, -1);
  EXPECT_EQ(instance.path_scale, 1);
  EXPECT_EQ(instance.timeline_index, -1);
  EXPECT_EQ(instance.timeline_speed, 1);
  // The box follows from the position less the origin plus the sprite box: 10 - 16 + 0 = -6.
  EXPECT_EQ(instance.bbox_left(), -6);
  EXPECT_EQ(instance.image_number(), 1);
  EXPECT_EQ(instance.sprite_width(), 32);
  EXPECT_EQ(instance.sprite_xoffset(), 16);
}

// kEmptySlot was deleted from the object table, so the instance keeps the index but has no object,
// no sprite, no images and the no-box value.
TEST_F(InstanceTest, MissingObjectSetsOnlyTheIndex) {
  CInstance instance = Make(kEmptySlot, 1, 2);
  EXPECT_EQ(instance.object_index(), kEmptySlot);
  EXPECT_EQ(instance.Object(), nullptr);
  EXPECT_EQ(instance.sprite_index(), -1);
  EXPECT_EQ(instance.image_number(), 0);
  EXPECT_EQ(instance.sprite_width(), 0);
  EXPECT_EQ(instance.bbox_right(), kNoBoundingBox);
}

struct BoxCase {
  std::string name;
  std::int32_t object;
  // The sentinel -2 means SetMask is not called, so the object's own mask_index of -1 stays.
  std::int32_t mask;  // -2: leave it
  double xscale, yscale, angle;
  RBox expected;
};

// Every case sits at 100,100 on the 32x32 square with origin 16,16: plain gives 100 - 16 = 84 and
// 84 + 31 = 115; double width scales both sides of the origin, 100 - 32 = 68 and 100 + 32 - 1 =
// 131; the strip mask has origin 0,0, so its box 2..5 x 1..6 moves to 102..105 x 101..106; an
// unknown mask sprite gives the no-box value.
TEST_F(InstanceTest, BoundingBox) {
  const std::vector<BoxCase> cases = {
      {"no sprite, no mask", kPlain, -2, 1, 1, 0, {-100000, -100000, -100000, -100000}},
      {"plain", kBase, -2, 1, 1, 0, {84, 84, 115, 115}},
      // The mirrored box as the rounding rule places it: one pixel wider than the picture on
      // each side of the swap.
      {"mirrored", kBase, -2, -1, 1, 0, {83, 84, 116, 115}},
      {"double width", kBase, -2, 2, 1, 0, {68, 84, 131, 115}},
      {"quarter turn", kBase, -2, 1, 1, 90, {84, 85, 115, 116}},
      {"mask of another sprite", kBase, kStrip, 1, 1, 0, {102, 101, 105, 106}},
      {"missing mask sprite", kBase, 99, 1, 1, 0, {-100000, -100000, -100000, -100000}},
      {"mask without sprite", kPlain, kStrip, 1, 1, 0, {102, 101, 105, 106}},
  };
  // A fresh instance per case, so the scale and angle of one case never carry into the next.
  for (const BoxCase& c : cases) {
    CInstance instance = Make(c.object, 100, 100);
    if (c.mask != -2) instance.SetMask(c.mask);
    instance.SetImageXScale(c.xscale);
    instance.SetImageYScale(c.yscale);
    instance.SetImageAngle(c.angle);
    EXPECT_EQ(instance.BoundingBox(), c.expected) << c.name;
  }
}

// At 0,0 the square's box is 0 - 16 = -16 to 31 - 16 = 15; the strip's origin is 0,0, so its box
// is its raw 2,1,5,6.
TEST_F(InstanceTest, BoundingBoxFollowsPositionAndSprite) {
  CInstance instance = Make(kBase, 100, 100);
  instance.SetPosition(0, 0);
  EXPECT_EQ(instance.BoundingBox(), (RBox{-16, -16, 15, 15}));
  instance.SetSprite(kStrip);
  EXPECT_EQ(instance.BoundingBox(), (RBox{2, 1, 5, 6}));
  instance.SetSprite(-1);
  EXPECT_EQ(instance.bbox_top(), kNoBoundingBox);
}

// The index is reset only when it is at or past the new sprite's image count: 3.5 is below the
// strip's 4, but not below the square's 1.
TEST_F(InstanceTest, SetSpriteResetsAnImageIndexPastTheLastImage) {
  CInstance instance = Make(kGrandchild);
  instance.image_index = 3.5;
  instance.SetSprite(kStrip);
  EXPECT_EQ(instance.image_index, 3.5);  // still inside the four images
  instance.SetSprite(kSquare);
  EXPECT_EQ(instance.image_index, 0);
  instance.image_index = -2;
  instance.SetSprite(-1);
  EXPECT_EQ(instance.image_index, -2);  // below the count of 0
}

// -1 means no single image; setting an image pins image_index and stops the animation, and
// clearing it restores speed 1 while leaving the index.
TEST_F(InstanceTest, ImageSingle) {
  CInstance instance = Make(kGrandchild);
  EXPECT_EQ(instance.image_single(), -1);
  instance.SetImageSingle(2);
  EXPECT_EQ(instance.image_index, 2);
  EXPECT_EQ(instance.image_speed, 0);
  EXPECT_EQ(instance.image_single(), 2);
  instance.SetImageSingle(-1);
  EXPECT_EQ(instance.image_speed, 1);
  EXPECT_EQ(instance.image_index, 2);
}

// Vertical speed grows downwards, so vspeed -3 with hspeed 3 points up and right at 45, with speed
// sqrt(18), about 4.2426.
TEST_F(InstanceTest, MotionFormsStayInStep) {
  CInstance instance = Make(kPlain);
  instance.SetHspeed(3);
  EXPECT_EQ(instance.direction(), 0);
  EXPECT_EQ(instance.speed(), 3);
  instance.SetVspeed(-3);
  EXPECT_EQ(instance.direction(), 45);
  EXPECT_NEAR(instance.speed(), 4.2426, 1e-4);
  instance.SetHspeed(0);
  EXPECT_EQ(instance.direction(), 90);
  instance.SetVspeed(0);
  EXPECT_EQ(instance.direction(), 0);
  EXPECT_EQ(instance.speed(), 0);

  instance.SetVspeed(3);  // straight down
  EXPECT_EQ(instance.direction(), 270);
  EXPECT_EQ(instance.speed(), 3);

  // atan2 lands a hair below 60; the direction is snapped to it, and the components of a
  // quarter turn come out as whole numbers.
  instance.SetHspeed(1);
  // With hspeed 1 and vspeed -sqrt(3) the speed is sqrt(1 + 3) = 2.
  instance.SetVspeed(-std::sqrt(3.0));
  EXPECT_EQ(instance.direction(), 60);
  EXPECT_EQ(instance.speed(), 2);
  // A quarter turn gives cos 0 and sin 1 exactly, so hspeed 0 and vspeed -2 with no rounding
  // residue.
  instance.SetDirection(90);
  EXPECT_EQ(instance.hspeed(), 0);
  EXPECT_EQ(instance.vspeed(), -2);
  instance.SetDirection(180);
  EXPECT_EQ(instance.hspeed(), -2);
  EXPECT_EQ(instance.vspeed(), 0);

  // Speed 0 keeps the direction; a negative speed runs backwards.
  instance.SetSpeed(0);
  EXPECT_EQ(instance.direction(), 180);
  // Direction 180 with speed -1 gives hspeed -1 * cos 180 = 1.
  instance.SetSpeed(-1);
  EXPECT_EQ(instance.hspeed(), 1);
}

TEST_F(InstanceTest, DirectionIsReducedButNotSnapped) {
  const std::vector<std::pair<double, double>> cases = {
      {-90, 270}, {720, 0}, {360, 0}, {-720.5, 359.5}, {45.5, 45.5}};
  for (const auto& [written, stored] : cases) {
    CInstance instance = Make(kPlain);
    instance.SetDirection(written);
    EXPECT_EQ(instance.direction(), stored) << written;
  }
  CInstance instance = Make(kPlain);
  // A direction just past two turns keeps its small remainder rather than being snapped to 0.
  instance.SetDirection(720.00001);
  EXPECT_NEAR(instance.direction(), 0.00001, 1e-9);
  EXPECT_GT(instance.direction(), 0);
  // The tiniest negative direction reduces to 360 in floating point; it is kept below.
  EXPECT_LT(ReduceDirection(-1e-20), 360);
  EXPECT_GE(ReduceDirection(-1e-20), 0);
}

// Friction pulls the speed towards zero from either sign and stops at zero: speed 2 with friction
// 3 ends at 0, not -1; negative friction adds speed, 1 becoming 2, but a speed of 0 stays 0.
TEST_F(InstanceTest, FrictionNeverReversesTheMotion) {
  struct Case {
    double speed, friction, next;
  };
  for (const Case& c : std::vector<Case>{
           {2, 3, 0}, {-2, 0.5, -1.5}, {2, 0.5, 1.5}, {0, -1, 0}, {0, 1, 0}, {1, -1, 2}}) {
    CInstance instance = Make(kPlain);
    instance.SetDirection(90);
    instance.SetSpeed(c.speed);
    instance.friction = c.friction;
    instance.ApplyFrictionAndGravity();
    EXPECT_EQ(instance.speed(), c.next) << c.speed << " " << c.friction;
    EXPECT_EQ(instance.direction(), 90);
  }
}

// Gravity at its default direction of 270 adds 0.5 to vspeed; after hspeed 2 the move gives x 102
// and y 100.5, and bbox_left 102 - 16 = 86.
TEST_F(InstanceTest, GravityAddsMotionAndMovingFollowsTheSpeed) {
  CInstance instance = Make(kBase, 100, 100);
  instance.gravity = 0.5;
  instance.ApplyFrictionAndGravity();
  EXPECT_EQ(instance.vspeed(), 0.5);
  EXPECT_EQ(instance.direction(), 270);
  EXPECT_EQ(instance.speed(), 0.5);
  instance.SetHspeed(2);
  // Called before the move, so xprevious holds 100 rather than the new 102.
  instance.RememberPrevious();
  instance.MoveBySpeed();
  EXPECT_EQ(instance.x(), 102);
  EXPECT_EQ(instance.y(), 100.5);
  EXPECT_EQ(instance.xprevious, 100);
  EXPECT_EQ(instance.bbox_left(), 86);
}

// The remembered path position is clamped into 0..1, so 1.5 is kept as 1.
TEST_F(InstanceTest, RememberPreviousClampsThePathPosition) {
  CInstance instance = Make(kPlain);
  instance.path_position = 1.5;
  instance.RememberPrevious();
  EXPECT_EQ(instance.path_positionprevious, 1);
}

// Four images at speed 0.5 reach index 4 after eight steps, where the index wraps to 0 and the end
// is reported, again at step 16.
TEST_F(InstanceTest, AnimationEndsWhenTheIndexPassesTheLastImage) {
  CInstance instance = Make(kGrandchild);  // four images
  instance.image_speed = 0.5;
  std::vector<int> endSteps;
  for (int step = 1; step <= 16; ++step) {
    if (instance.AdvanceAnimation()) endSteps.push_back(step);
    if (step == 8) {
      EXPECT_EQ(instance.image_index, 0);
    }
  }
  EXPECT_EQ(endSteps, (std::vector<int>{8, 16}));

  // Running backwards from 0 for six steps leaves -6 with no wrap and no end event.
  instance.image_speed = -1;  // no wrap downwards
  for (int step = 0; step < 6; ++step)
    EXPECT_FALSE(instance.AdvanceAnimation());
  EXPECT_EQ(instance.image_index, -6);

  // With no sprite the image count is 0, so any advance passes the last image and reports an end
  // each step.
  CInstance bare = Make(kPlain);  // no sprite: the event comes every step
  bare.image_speed = 0.25;
  EXPECT_TRUE(bare.AdvanceAnimation());
  EXPECT_TRUE(bare.AdvanceAnimation());
}

TEST_F(InstanceTest, InstancesStartOnACacheLine) {
  // Their busy fields are laid out by cache line; a misaligned instance would spread them.
  std::vector<std::unique_ptr<CInstance>> instances;
  // Each instance is allocated on its own, so the test sees the alignment of every heap
  // allocation.
  for (std::int32_t i = 0; i < 20; ++i) {
    instances.push_back(std::make_unique<CInstance>(game_.tables, 100001 + i, kBase, 0.0, 0.0));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(instances.back().get()) % 64, 0U);
  }
}

// Assigning over an instance of another object takes the source's object, motion and box; the
// later change to the source's local shows the copy holds its own locals.
TEST_F(InstanceTest, CopyIsDeep) {
  CInstance source = Make(kBase, 5, 6);
  source.locals.SetValue(10001, 0, RValue::Real(7));
  source.SetSpeed(3);
  CInstance copy = Make(kPlain);
  copy = source;
  source.locals.SetValue(10001, 0, RValue::Real(8));
  RValue value;
  ASSERT_TRUE(copy.locals.GetValue(10001, 0, value));
  EXPECT_EQ(value.real, 7);
  EXPECT_EQ(copy.speed(), 3);
  EXPECT_EQ(copy.object_index(), kBase);
  EXPECT_EQ(copy.BoundingBox(), source.BoundingBox());
}

}  // namespace
}  // namespace vrun
