// The per-step passes over every instance, with events that change the lists under them.
#include "runtime/instance_steps.h"

#include <gtest/gtest.h>

#include <vector>

#include "instance_fixtures.h"
#include "runtime/instance_region.h"

namespace vrun {
namespace {

using namespace instance_testing;

class InstanceStepsTest : public ::testing::Test {
 protected:
  TestGame game_;
  CInstanceLists lists_{game_.tables};
  std::int32_t lastId_ = 100000;
};

TEST_F(InstanceStepsTest, MotionMovesEveryInstanceDestroyedOnesIncluded) {
  CInstance* a = lists_.Add(kBase, 0, 0, lastId_);
  CInstance* b = lists_.Add(kPlain, 0, 0, lastId_);
  a->SetHspeed(2);
  a->friction = 0.5;
  b->gravity = 1;
  b->destroyed = true;
  RememberPreviousPositions(lists_);
  MoveInstances(lists_);
  EXPECT_EQ(a->x(), 1.5);
  EXPECT_EQ(b->y(), 1);
  MoveInstances(lists_);
  EXPECT_EQ(a->x(), 2.5);
  EXPECT_EQ(b->y(), 3);
  EXPECT_EQ(a->xprevious, 0);
}

TEST_F(InstanceStepsTest, EndOfPathEventMayAddInstances) {
  lists_.Add(kPlain, 0, 0, lastId_);
  std::vector<std::int32_t> ended;
  MotionHooks hooks;
  hooks.pathStep = [](CInstance& instance) { return instance.object_index() == kPlain; };
  hooks.endOfPath = [&](CInstance& instance) {
    ended.push_back(instance.id());
    if (lists_.Count() < 3) lists_.Add(kPlain, 0, 0, lastId_)->SetHspeed(1);
  };
  // Instances made during the pass wait for the next one, so a pass always ends.
  MoveInstances(lists_, hooks);
  EXPECT_EQ(ended, (std::vector<std::int32_t>{100001}));
  EXPECT_EQ(lists_.At(1)->x(), 0);
  MoveInstances(lists_, hooks);
  EXPECT_EQ(ended, (std::vector<std::int32_t>{100001, 100001, 100002}));
  EXPECT_EQ(lists_.At(1)->x(), 1);
  EXPECT_EQ(lists_.Count(), 3u);
}

TEST_F(InstanceStepsTest, AnimationEndComesForEachInstanceThatWrapped) {
  CInstance* strip = lists_.Add(kGrandchild, 0, 0, lastId_);  // four images
  strip->image_index = 3;
  CInstance* square = lists_.Add(kBase, 0, 0, lastId_);  // one image
  square->image_speed = 0.5;
  std::vector<std::int32_t> ended;
  AnimateInstances(lists_, [&](CInstance& instance) {
    ended.push_back(instance.id());
    // No sprite and index 0: it ends at once when the pass reaches it.
    if (lists_.Count() < 4) lists_.Add(kPlain, 0, 0, lastId_)->image_speed = 0;
  });
  // The instance added by the first event waits for the next pass.
  EXPECT_EQ(ended, (std::vector<std::int32_t>{100001}));
  EXPECT_EQ(strip->image_index, 0);
  EXPECT_EQ(square->image_index, 0.5);
}

TEST_F(InstanceStepsTest, RegionTestUsesTheBoxOrThePosition) {
  const CInstance* boxed = lists_.Add(kBase, 100, 100, lastId_);  // box 84..115
  const CInstance* bare = lists_.Add(kPlain, 100, 100, lastId_);
  struct Case {
    RoomRegion region;
    bool boxedOutside, bareOutside;
  };
  const std::vector<Case> cases = {
      {{0, 0, 50, 50}, true, true},
      {{0, 0, 84, 84}, false, true},  // touches the box's corner
      {{116, 0, 50, 200}, true, true},
      {{100, 100, 0, 0}, false, false},  // a region of one point at the position
      {{90, 90, 5, 5}, false, true},     // inside the box, away from the position
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsOutsideRegion(*boxed, c.region), c.boxedOutside) << c.region.left;
    EXPECT_EQ(IsOutsideRegion(*bare, c.region), c.bareOutside) << c.region.left;
    EXPECT_EQ(RegionSelects(*boxed, c.region, 1), !c.boxedOutside);
    EXPECT_EQ(RegionSelects(*boxed, c.region, 0.4), c.boxedOutside);
  }
}

}  // namespace
}  // namespace vrun
