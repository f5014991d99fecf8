// The movement functions from game code, with positions and directions checked by hand: heading
// for a point, snapping, contact and outside moves, both bounces, wrapping, random places and
// the distances.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "runtime/game_fixture.h"

namespace vrun {
namespace {

using testing::GameFixture;

class MovementFunctions : public ::testing::Test {
 protected:
  // The block, tall and wide walls are solid. The 4 x 4 player and the 800 x 800 huge object are
  // not.
  MovementFunctions() {
    const auto dot = f.AddSolidSprite("spr_dot", 4, 4);
    const auto block = f.AddSolidSprite("spr_block", 16, 16);
    const auto tall = f.AddSolidSprite("spr_tall", 16, 400);
    const auto wide = f.AddSolidSprite("spr_wide", 400, 16);
    const auto huge = f.AddSolidSprite("spr_huge", 800, 800);
    for (const auto& [name, sprite] : {std::pair{"obj_block", block}, std::pair{"obj_tall", tall},
                                       std::pair{"obj_wide", wide}}) {
      f.Object(f.AddObject(name, -1, sprite)).solid = true;
    }
    f.AddObject("obj_player", -1, dot);
    f.AddObject("obj_huge", -1, huge);
    f.AddRoom("room_a");
    f.Start();
  }

  // Instances are made by game code, and Find maps the returned id to the instance.
  CInstance* Create(const std::string& object, double x, double y) {
    return f.Find(f.Real("return instance_create(" + std::to_string(x) + ", " + std::to_string(y) +
                         ", " + object + ")"));
  }

  GameFixture f;
};

TEST_F(MovementFunctions, HeadingForItsOwnPlaceDependsOnWhetherItMoved) {
  CInstance* moving = Create("obj_player", 10, 10);
  moving->SetDirection(90);
  moving->SetSpeed(3);
  f.Run("move_towards_point(x, y, 4)", moving);
  // With speed 3 the instance counts as moving. Heading for its own place zeroes both speed
  // components, which sets the direction to 0, and the new speed of 4 then goes along x.
  EXPECT_EQ(moving->direction(), 0);  // the components became 0, and direction with them
  EXPECT_EQ(moving->hspeed(), 4);

  CInstance* resting = Create("obj_player", 10, 10);
  resting->SetDirection(90);
  // A resting instance keeps its direction of 90 and takes the new speed along it: vspeed -4,
  // since up is negative.
  f.Run("move_towards_point(x, y, 4)", resting);
  EXPECT_EQ(resting->direction(), 90);
  EXPECT_NEAR(resting->vspeed(), -4, 1e-9);

  // motion_set(180, 2) gives hspeed -2, and motion_add(90, 2) adds vspeed -2.
  f.Run("motion_set(180, 2); motion_add(90, 2)", resting);
  EXPECT_NEAR(resting->hspeed(), -2, 1e-9);
  EXPECT_NEAR(resting->vspeed(), -2, 1e-9);
}

TEST_F(MovementFunctions, SnappingRoundsHalvesToEven) {
  CInstance* player = Create("obj_player", 48, 80);
  f.Run("move_snap(32, 32)", player);
  EXPECT_EQ(player->x(), 64);  // 1.5 -> 2
  EXPECT_EQ(player->y(), 64);  // 2.5 -> 2
  EXPECT_EQ(f.Real("return place_snapped(32, 32)", player), 1);
  player->SetPosition(64.002, 64);
  // A horizontal grid of 32 with a vertical grid of 0: the x of 64.002 is off the grid, so the
  // test fails.
  EXPECT_EQ(f.Real("return place_snapped(32, 0)", player), 0);
}

TEST_F(MovementFunctions, ContactAndOutsideMovesStopAtTheFirstObstacle) {
  // The wall covers x 1504..1519 and y 0..399.
  Create("obj_tall", 1504, 0);
  CInstance* player = Create("obj_player", 0, 300);
  f.Run("move_contact_solid(0, 0)", player);  // no limit given: 1000 pixels at most
  EXPECT_EQ(player->x(), 1000);
  f.Run("move_contact_solid(0, 2000)", player);
  EXPECT_EQ(player->x(), 1500);  // touching: its last column is 1503

  // Starting inside the wall, move_contact_solid does not move at all.
  player->SetPosition(1502, 300);  // overlapping the wall
  f.Run("move_contact_solid(0, 0)", player);
  EXPECT_EQ(player->x(), 1502);
  // move_contact moves left until free, to 1500, where the box 1500..1503 no longer overlaps.
  f.Run("move_contact(180)", player);
  EXPECT_EQ(player->x(), 1500);
  player->SetPosition(1502, 300);
  // A limit of 1 allows a single pixel, so the player is still overlapping at 1501.
  f.Run("move_outside_all(180, 1)", player);
  EXPECT_EQ(player->x(), 1501);
}

// Moving at direction 47 and speed 10 from x = 90 towards a wall at x = 100: the free
// directions nearest the middle (50) are -50 below and 60 above, so it leaves at
// -50 + 60 + 180 - 50 = 140.
TEST_F(MovementFunctions, AdvancedBounceMirrorsAboutTheFreeDirections) {
  Create("obj_tall", 100, 0);
  CInstance* player = Create("obj_player", 90, 200);
  player->SetDirection(47);
  player->SetSpeed(10);
  f.Run("move_bounce_solid(true)", player);
  EXPECT_NEAR(player->direction(), 140, 1e-9);

  CInstance* clear = Create("obj_player", 300, 200);
  clear->SetDirection(47);
  clear->SetSpeed(10);
  // Nothing is in the way, so the direction is unchanged.
  f.Run("move_bounce_solid(true)", clear);
  EXPECT_EQ(clear->direction(), 47);
}

TEST_F(MovementFunctions, SimpleBounceReversesTheBlockedComponents) {
  struct Case {
    const char* name;
    bool wallRight, wallBelow, blockDiagonal;
    double hspeed, vspeed;
  };
  // The player's box 94..97 moving by (4, 4) would cover 98..101 both ways. A block at (100, 100)
  // meets only the diagonal move, and both components are reversed.
  const Case cases[] = {
      {"corner", true, true, false, -4, -4},
      {"lone diagonal obstacle", false, false, true, -4, -4},
      {"wall on the right", true, false, false, -4, 4},
      {"floor", false, true, false, 4, -4},
      {"nothing", false, false, false, 4, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case destroys all instances and purges them, so the walls of the previous case are gone
    // before this one builds its own.
    f.Run("with (all) instance_destroy()");
    f.runtime->Purge();
    if (c.wallRight) Create("obj_tall", 100, -200);
    if (c.wallBelow) Create("obj_wide", -200, 100);
    if (c.blockDiagonal) Create("obj_block", 100, 100);
    CInstance* player = Create("obj_player", 94, 94);
    player->SetHspeed(4);
    player->SetVspeed(4);
    f.Run("move_bounce_solid(false)", player);
    EXPECT_EQ(player->hspeed(), c.hspeed);
    EXPECT_EQ(player->vspeed(), c.vspeed);
  }
}

TEST_F(MovementFunctions, WrapAndDistances) {
  CInstance* player = Create("obj_player", -1, 10);
  // The room is 640 wide here, so x -1 wraps to 639.
  f.Run("move_wrap(true, false, 0)", player);
  EXPECT_EQ(player->x(), 639);
  player->SetPosition(-11, 490);
  // A margin of 10 lets x reach -11 before wrapping: -11 + 640 + 20 = 649.
  f.Run("move_wrap(true, true, 10)", player);
  EXPECT_EQ(player->x(), 649);
  EXPECT_EQ(player->y(), 490);  // 490 is not beyond 480 + 10

  player->SetPosition(0, 0);  // its box is 0..3 both ways
  // Distances run from the edge of the player's box: from x 3 to 10 is 7; (2, 2) lies inside, so
  // 0; to (6, 7) dx 3 and dy 4 give 5.
  EXPECT_EQ(f.Real("return distance_to_point(10, 0)", player), 7);
  EXPECT_EQ(f.Real("return distance_to_point(2, 2)", player), 0);
  EXPECT_EQ(f.Real("return distance_to_point(6, 7)", player), 5);
  Create("obj_block", 10, 0);
  EXPECT_EQ(f.Real("return distance_to_object(obj_block)", player), 7);
  // The caller itself and an object with no instances both give 1000000.
  EXPECT_EQ(f.Real("return distance_to_object(self)", player), 1000000);
  EXPECT_EQ(f.Real("return distance_to_object(obj_wide)", player), 1000000);
}

TEST_F(MovementFunctions, RandomPlacesAreFreeSnappedAndInsideTheRoom) {
  Create("obj_block", 0, 0);
  CInstance* player = Create("obj_player", 300, 300);
  for (int i = 0; i < 20; ++i) {
    f.Run("move_random(32, 16)", player);
    // Each new place lies on the 32 x 16 grid, within the room and free of the block.
    EXPECT_EQ(std::fmod(player->x(), 32), 0);
    EXPECT_EQ(std::fmod(player->y(), 16), 0);
    EXPECT_GE(player->bbox_left(), 0);
    EXPECT_LT(player->bbox_right(), 640);
    EXPECT_LT(player->bbox_bottom(), 480);
    EXPECT_EQ(f.Real("return place_free(x, y)", player), 1);
  }
  // Larger than the room: there is no place for it, and it stays.
  CInstance* huge = Create("obj_huge", 5, 5);
  // The 800 x 800 instance cannot fit, so no place is found and it stays where it was.
  f.Run("move_random(0, 0)", huge);
  EXPECT_EQ(huge->x(), 5);
  EXPECT_EQ(huge->y(), 5);
}

TEST_F(MovementFunctions, CollisionActionsTakeRelativePositions) {
  Create("obj_block", 100, 0);
  CInstance* player = Create("obj_player", 90, 0);
  const auto answer = [&](const std::string& call, bool relative) {
    f.runtime->argumentRelative = relative;
    return f.Real("return " + call, player);
  };
  // Relative (7, 0) tests x 97, and the box 97..100 meets the block at 100. The absolute (7, 0) is
  // far from it.
  EXPECT_EQ(answer("action_if_empty(7, 0, 0)", true), 0);  // 97..100 meets the block
  EXPECT_EQ(answer("action_if_empty(7, 0, 0)", false), 1);
  EXPECT_EQ(answer("action_if_collision(7, 0, 1)", true), 1);
  // Relative 6 gives a box of 96..99, which stops short of the block.
  EXPECT_EQ(answer("action_if_object(obj_block, 6, 0)", true), 0);
  EXPECT_EQ(answer("action_if_object(obj_block, 97, 0)", false), 1);
  f.runtime->argumentRelative = false;
  // The move runs right for at most 50 pixels and stops at 96, where the box 96..99 touches the
  // block.
  f.Run("action_move_contact(0, 50, 0)", player);
  EXPECT_EQ(player->x(), 96);
  player->SetHspeed(4);
  // The block is directly to the right, so bouncing reverses hspeed.
  f.Run("action_bounce(0, 0)", player);
  EXPECT_EQ(player->hspeed(), -4);
}

}  // namespace
}  // namespace vrun
