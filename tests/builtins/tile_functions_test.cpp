// The tile functions on a running room: ids, the by-id finds with their error, the finds and
// deletes by position with their different edge and depth rules, and the layer operations.
#include <gtest/gtest.h>

#include <string>

#include "runtime/game_fixture.h"

namespace vrun {
namespace {

using testing::GameFixture;

// One background at index 0 and one room. lastTileId is preset so the first tile added gets id
// 10000001.
class TileFunctions : public ::testing::Test {
 protected:
  TileFunctions() {
    CBackground background;
    f.game.backgrounds.Add("bk_tiles", std::move(background));
    f.AddRoom("rm");
    f.Start();
    f.runtime->lastTileId = 10000000;
  }
  // Adds a 16 x 16 tile at (x, y) of depth `depth` and gives its id.
  double Add(double x, double y, double depth) {
    // Always takes region (0, 0, 16, 16) of background 0, so each tile covers x to x + 16 and y to
    // y + 16.
    return f.Real("return tile_add(0, 0, 0, 16, 16, " + std::to_string(x) + ", " +
                  std::to_string(y) + ", " + std::to_string(depth) + ")");
  }
  GameFixture f;
};

TEST_F(TileFunctions, AddGivesTheNextIdAndReadsBackItsFields) {
  EXPECT_EQ(Add(32, 48, 5), 10000001);
  EXPECT_EQ(Add(0, 0, 0), 10000002);
  // 32 + 48 = 80, so x and y are stored as given.
  EXPECT_EQ(f.Real("return tile_get_x(10000001) + tile_get_y(10000001)"), 80);
  EXPECT_EQ(f.Real("return tile_get_depth(10000001)"), 5);
  EXPECT_EQ(f.Real("return tile_get_blend(10000001)"), 16777215);
  // The region's 1.5 is rounded to 2. The visible flag 0.4 reads back as 0.
  EXPECT_EQ(f.Real("tile_set_region(10000001, 1.5, 2, 3, 4); return tile_get_left(10000001)"), 2);
  EXPECT_EQ(f.Real("tile_set_scale(10000002, 2, 3); return tile_get_yscale(10000002)"), 3);
  EXPECT_EQ(f.Real("tile_set_visible(10000002, 0.4); return tile_get_visible(10000002)"), 0);
  EXPECT_TRUE(f.errors.empty());
}

TEST_F(TileFunctions, MissingTilesAndBackgroundsAreReported) {
  // The three expected errors come, in order, from this tile_add, from tile_get_x(555) and from
  // tile_set_background. tile_exists and tile_get_background report nothing.
  EXPECT_EQ(f.Real("return tile_add(3, 0, 0, 16, 16, 0, 0, 0)"), -1);
  EXPECT_EQ(f.Real("return tile_get_x(555)"), 0);
  EXPECT_EQ(f.Real("return tile_exists(555)"), 0);
  const double id = Add(0, 0, 0);
  f.Run("tile_set_background(" + std::to_string(id) + ", 7)");
  // The failed tile_set_background leaves the tile on background 0.
  EXPECT_EQ(f.Real("return tile_get_background(" + std::to_string(id) + ")"), 0);
  ASSERT_EQ(f.errors.size(), 3u);
  EXPECT_NE(f.errors[0].find("Background does not exist."), std::string::npos);
  EXPECT_NE(f.errors[1].find("Tile does not exist."), std::string::npos);
  EXPECT_NE(f.errors[2].find("Background does not exist."), std::string::npos);
}

// Deleting the middle tile must leave a before c in the room's list.
TEST_F(TileFunctions, DeletingKeepsTheOrderOfTheOthers) {
  const double a = Add(0, 0, 1), b = Add(0, 0, 2), c = Add(0, 0, 3);
  f.Run("tile_delete(" + std::to_string(b) + ")");
  auto& tiles = f.runtime->CurrentRoom()->room.tiles;
  ASSERT_EQ(tiles.size(), 2u);
  EXPECT_EQ(tiles[0].id, a);
  EXPECT_EQ(tiles[1].id, c);
  EXPECT_EQ(f.Real("return tile_exists(" + std::to_string(b) + ")"), 0);
}

// tile_find excludes the right and bottom edges and splits depth at "below 0";
// tile_delete_at includes the edges and counts depth 0 on both sides.
TEST_F(TileFunctions, FindAndDeleteByPositionFollowTheirOwnRules) {
  // The ground tile covers [0, 16) at depth 0. tile_find's third argument 0 matches depth 0 and 1
  // does not. tile_find rounds its point first, so 15.6 becomes 16 and misses. tile_layer_find
  // does not round, so 15.9 still hits.
  const double ground = Add(0, 0, 0);
  struct Case {
    const char* code;
    double expected;
  } cases[] = {
      {"return tile_find(5, 5, 0)", ground},
      {"return tile_find(5, 5, 1)", -1},
      {"return tile_find(16, 5, 0)", -1},
      {"return tile_find(15.6, 5, 0)", -1},  // rounded to 16 first
      {"return tile_layer_find(0, 15.9, 0)", ground},
      {"return tile_layer_find(0, 16, 0)", -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(f.Real(c.code), c.expected) << c.code;
  // The corner (16, 16) is on the tile's edge, and with foreground 1 depth 0 still counts, so the
  // ground tile is deleted.
  f.Run("tile_delete_at(16, 16, 1)");
  EXPECT_EQ(f.Real("return tile_exists(" + std::to_string(ground) + ")"), 0);
  const double back = Add(0, 0, 10);
  // Depth 10 is not in the foreground, so this delete keeps the new tile.
  f.Run("tile_delete_at(16, 16, 1)");
  EXPECT_EQ(f.Real("return tile_exists(" + std::to_string(back) + ")"), 1);
}

TEST_F(TileFunctions, LayerOperationsTouchOnlyTheirDepth) {
  // Shift and hide act only on depth 100. b moves from 20 to 25, and a and b move down to y 6.
  const double a = Add(0, 0, 100), b = Add(20, 0, 100), other = Add(40, 0, 50);
  f.Run("tile_layer_shift(100, 5, 6); tile_layer_hide(100)");
  EXPECT_EQ(f.Real("return tile_get_x(" + std::to_string(b) + ")"), 25);
  EXPECT_EQ(f.Real("return tile_get_visible(" + std::to_string(a) + ")"), 0);
  EXPECT_EQ(f.Real("return tile_get_visible(" + std::to_string(other) + ")"), 1);
  // After the depth change, y 1 lies above a and b (which now start at y 6), so only `other`,
  // spanning 40 to 56, is hit at x 41. The final layer delete takes a and b at their new depth 50,
  // leaving the room with no tiles.
  f.Run("tile_layer_depth(100, 50); tile_layer_delete_at(50, 41, 1)");
  EXPECT_EQ(f.Real("return tile_exists(" + std::to_string(other) + ")"), 0);
  EXPECT_EQ(f.Real("return tile_get_depth(" + std::to_string(a) + ")"), 50);
  f.Run("tile_layer_delete(50)");
  EXPECT_TRUE(f.runtime->CurrentRoom()->room.tiles.empty());
}

}  // namespace
}  // namespace vrun
