// The collision stage in a running game: which pairs meet, the order of their events, the solid
// rule, and instances destroyed or moved by the events, with the grid and with full scans.
#include "runtime/collision_step.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/game_fixture.h"
#include "runtime/spatial_grid.h"

namespace vrun {
namespace {

using testing::GameFixture;

// obj_rock (solid) and obj_bug, both 8 x 8. Every collision event logs
// "<own id mod 100>><other id mod 100> ".
class CollisionStep : public ::testing::TestWithParam<bool> {
 protected:
  CollisionStep() {
    SetBroadPhaseEnabled(GetParam());
    const auto square = f.AddSolidSprite("spr_square", 8, 8);
    rock = f.AddObject("obj_rock", -1, square);
    f.Object(rock).solid = true;
    bug = f.AddObject("obj_bug", -1, square);
    const std::string log =
        "global.log += string(id mod 100) + '>' + string(other.id mod 100) + ' ';";
    f.AddCode(bug, kEventCollision, rock, log + "if (global.turn) hspeed = -4;");
    f.AddCode(bug, kEventCollision, bug,
              log + "if (global.shuffle) { if (id == 100001) instance_destroy();"
                    "if (id == 100002) (100003).x = 300; }");
    f.AddRoom("room_a");
    f.Start();
    f.Run("global.log = ''; global.turn = false; global.shuffle = false");
  }
  ~CollisionStep() override { SetBroadPhaseEnabled(true); }

  CInstance* Create(std::int32_t object, double x, double y) {
    return f.Find(f.Real("return instance_create(" + std::to_string(x) + ", " + std::to_string(y) +
                         ", " + std::to_string(object) + ")"));
  }

  std::string Step() {
    HandleCollisions(*f.runtime);
    const std::string log = f.GlobalText("log");
    f.Run("global.log = ''");
    return log;
  }

  GameFixture f;
  std::int32_t rock = -1, bug = -1;
};

TEST_P(CollisionStep, PairsOfOneObjectMeetOnceInListOrder) {
  Create(bug, 0, 0);    // 01
  Create(bug, 100, 0);  // 02, alone
  Create(bug, 4, 4);    // 03
  Create(bug, 6, 0);    // 04
  // 01 meets 03 and 04; 03 meets 04: each pair once, from the earlier instance.
  EXPECT_EQ(Step(), "1>3 3>1 1>4 4>1 3>4 4>3 ");
}

TEST_P(CollisionStep, SolidContactSendsBothBackUnlessTheEventsChangeTheMotion) {
  CInstance* wall = Create(rock, 20, 0);
  CInstance* mover = Create(bug, 14, 0);  // moved from 10 this step into the wall
  mover->xprevious = 10;
  mover->SetHspeed(4);
  EXPECT_EQ(Step(), "2>1 ");
  // Sent back, moved on by its speed, met the wall again and sent back once more.
  EXPECT_EQ(mover->x(), 10);
  EXPECT_EQ(mover->hspeed(), 4);
  EXPECT_EQ(wall->x(), 20);

  // An event that turns it round lets it move away in the same step.
  f.Run("global.turn = true");
  mover->SetPosition(14, 0);
  EXPECT_EQ(Step(), "2>1 ");
  EXPECT_EQ(mover->x(), 6);
}

TEST_P(CollisionStep, EventsThatDestroyOrMoveInstancesAreSeenByTheNextPairs) {
  // 01 is destroyed by its first meeting, so it meets nothing after; 03 is moved onto 04.
  Create(bug, 0, 0);
  Create(bug, 4, 0);
  Create(bug, 200, 0);
  Create(bug, 300, 0);
  f.Run("global.shuffle = true");
  EXPECT_EQ(Step(), "1>2 2>1 3>4 4>3 ");
}

INSTANTIATE_TEST_SUITE_P(GridAndScan, CollisionStep, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& grid) {
                           return grid.param ? std::string("Grid") : std::string("FullScan");
                         });

}  // namespace
}  // namespace vrun
