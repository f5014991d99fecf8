// The collision functions from game code: the caller tried at a place, points, and shapes
// against selectors, with the order in which the first instance is found.
#include <gtest/gtest.h>

#include <string>

#include "runtime/game_fixture.h"

namespace vrun {
namespace {

using testing::GameFixture;

// A solid wall (16 x 16 at 100, 100), a crate whose parent is the wall's object but which is
// not solid (at 200, 100), a second wall after it (at 300, 100), and the player (4 x 4 at 0, 0).
class CollisionFunctions : public ::testing::Test {
 protected:
  CollisionFunctions() {
    const auto block = f.AddSolidSprite("spr_block", 16, 16);
    const auto dot = f.AddSolidSprite("spr_dot", 4, 4);
    const auto wall = f.AddObject("obj_wall", -1, block);
    f.Object(wall).solid = true;
    const auto crate = f.AddObject("obj_crate", wall, block);
    f.AddObject("obj_player", -1, dot);
    f.AddRoom("room_a");
    f.Start();
    f.Run(
        "global.wall = instance_create(100, 100, obj_wall);"
        "global.crate = instance_create(200, 100, obj_crate);"
        "global.wall2 = instance_create(300, 100, obj_wall);"
        "global.player = instance_create(0, 0, obj_player)");
    player = f.Find(f.Real("return global.player"));
    (void)crate;
  }

  double As(const std::string& code) { return f.Real("return " + code, player); }
  double Id(const char* global) { return f.Real(std::string("return global.") + global); }

  GameFixture f;
  CInstance* player = nullptr;
};

TEST_F(CollisionFunctions, PlaceTestsMoveTheCallerAndBack) {
  EXPECT_EQ(As("place_free(90, 100)"), 1);
  EXPECT_EQ(As("place_free(97, 100)"), 0);   // 97..100 reaches the wall's first column
  EXPECT_EQ(As("place_free(197, 100)"), 1);  // the crate is not solid
  EXPECT_EQ(As("place_empty(197, 100)"), 0);
  EXPECT_EQ(As("place_meeting(197, 100, obj_wall)"), 1);  // the crate is in the wall's family
  EXPECT_EQ(As("place_meeting(97, 100, obj_crate)"), 0);
  EXPECT_EQ(As("instance_place(97, 100, all)"), Id("wall"));
  EXPECT_EQ(As("instance_place(297, 100, obj_wall)"), Id("wall2"));
  EXPECT_EQ(As("instance_place(297, 100, global.wall)"), -4);
  EXPECT_EQ(As("instance_place(297, 100, global.wall2)"), Id("wall2"));
  // Self is never met, and self and other select nothing.
  EXPECT_EQ(As("instance_place(0, 0, all)"), -4);
  EXPECT_EQ(As("place_meeting(0, 0, self)"), 0);
  EXPECT_EQ(As("place_meeting(97, 100, other)"), 0);
  EXPECT_EQ(player->x(), 0);
  EXPECT_EQ(player->y(), 0);
  EXPECT_EQ(player->bbox_right(), 3);
}

TEST_F(CollisionFunctions, PositionTestsUseTheMasks) {
  EXPECT_EQ(As("position_empty(105, 105)"), 0);
  EXPECT_EQ(As("position_empty(50, 50)"), 1);
  EXPECT_EQ(As("position_empty(116, 105)"), 1);
  EXPECT_EQ(As("position_meeting(1, 1, self)"), 1);  // here self is the caller
  EXPECT_EQ(As("position_meeting(5, 1, self)"), 0);
  EXPECT_EQ(As("position_meeting(205, 105, obj_wall)"), 1);
  EXPECT_EQ(As("position_meeting(105, 105, obj_crate)"), 0);
}

TEST_F(CollisionFunctions, ShapesFindTheFirstInstanceInTheSelectorsOrder) {
  struct Case {
    const char* code;
    const char* found;  // a global holding the id, or null for noone
  };
  const Case cases[] = {
      {"collision_point(105, 105, all, 1, 0)", "wall"},
      {"collision_point(105, 105, global.wall, 1, 0)", "wall"},
      {"collision_point(105, 105, global.crate, 1, 0)", nullptr},
      {"collision_point(1, 1, all, 1, 0)", "player"},
      {"collision_point(1, 1, all, 1, 1)", nullptr},   // notme
      {"collision_point(1, 1, self, 1, 0)", nullptr},  // self selects nothing here
      {"collision_rectangle(0, 0, 400, 400, obj_wall, 0, 0)", "wall"},
      {"collision_rectangle(150, 0, 400, 400, obj_wall, 0, 0)", "crate"},
      {"collision_rectangle(400, 400, 150, 0, obj_crate, 1, 0)", "crate"},
      {"collision_line(0, 108, 400, 108, obj_crate, 1, 0)", "crate"},
      {"collision_line(0, 130, 400, 130, all, 0, 0)", nullptr},
      {"collision_circle(108, 108, 3, all, 1, 0)", "wall"},
      {"collision_circle(120, 108, 3, all, 1, 0)", nullptr},
      {"collision_ellipse(290, 90, 302, 102, all, 1, 0)", "wall2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(As(c.code), c.found != nullptr ? Id(c.found) : -4);
  }
}

}  // namespace
}  // namespace vrun
