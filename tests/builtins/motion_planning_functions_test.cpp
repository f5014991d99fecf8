// The motion-planning functions from game code: linear and potential steps and paths around
// solid and other instances, the potential settings, the grid functions with instances, and
// arguments that must neither hang nor crash.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "runtime/game_fixture.h"

namespace vrun {
namespace {

using testing::GameFixture;

// A solid wall (16 x 16), a crate that is not solid (16 x 16), a big solid box (200 x 200),
// an L-shaped object and the mover (4 x 4). Path 0 exists; the room starts empty.
class MotionPlanningFunctions : public ::testing::Test {
 protected:
  // The wall and the crate share one 16 x 16 sprite, and only the solid flag tells them apart. The
  // path is added before Start so that index 0 exists from the first test on.
  MotionPlanningFunctions() {
    const auto block = f.AddSolidSprite("spr_block", 16, 16);
    const auto big = f.AddSolidSprite("spr_big", 200, 200);
    const auto dot = f.AddSolidSprite("spr_dot", 4, 4);
    const auto wall = f.AddObject("obj_wall", -1, block);
    f.Object(wall).solid = true;
    f.AddObject("obj_crate", -1, block);
    const auto box = f.AddObject("obj_box", -1, big);
    f.Object(box).solid = true;
    f.AddObject("obj_l", -1, AddLSprite());
    f.AddObject("obj_mover", -1, dot);
    f.game.paths.Add("path", CPath{});
    f.AddRoom("room_a");
    f.Start();
  }

  // 20 x 20, opaque where x < 5 or y >= 15: the cell at its top right is empty.
  std::int32_t AddLSprite() {
    // The frame goes into the sprite before RebuildMasks, so the masks are built from these
    // pixels. The sprite is added with an empty name, and its name is set afterwards through its
    // slot.
    CSprite sprite;
    TBitmap32 image = *TBitmap32::Create(20, 20);
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 20; ++x) {
        // For example, the pixel at (12, 3) has x >= 5 and y < 15, so it is left transparent.
        // Every pixel of the cell covering x 10..19, y 0..9 is transparent in the same way.
        if (x < 5 || y >= 15) image.SetPixel(x, y, Bgra{255, 255, 255, 255});
      }
    }
    sprite.frames.push_back(std::move(image));
    sprite.RebuildMasks(false, MaskSettings{});
    const std::int32_t index = f.game.sprites.Add("", std::move(sprite));
    f.game.sprites.slots[static_cast<std::size_t>(index)]->name = "spr_l";
    return index;
  }

  // The instance is made by game code. std::to_string writes six decimals (12 becomes
  // "12.000000"), and Find turns the returned id into the instance.
  CInstance* Create(const std::string& object, double x, double y) {
    return f.Find(f.Real("return instance_create(" + std::to_string(x) + ", " + std::to_string(y) +
                         ", " + object + ")"));
  }
  // Runs code as the given instance and returns its result; nullptr runs it with no instance.
  double As(CInstance* self, const std::string& code) { return f.Real("return " + code, self); }
  const CPath& Path() { return *f.game.paths.Get(0); }

  GameFixture f;
};

using Point = std::pair<double, double>;
// Every planned point must have speed 100. Only the coordinates are kept, for comparison.
std::vector<Point> XY(const CPath& path) {
  std::vector<Point> points;
  for (const RPathPoint& p : path.Points()) {
    EXPECT_EQ(p.speed, 100);
    points.emplace_back(p.x, p.y);
  }
  return points;
}

TEST_F(MotionPlanningFunctions, LinearStepReachesTheGoalInSteps) {
  CInstance* mover = Create("obj_mover", 0, 0);
  // From x 0 towards 10 with step 4: 4 and 8 return 0, the third call lands on 10 and returns 1,
  // and a fourth call at the goal stays put and still returns 1.
  const double results[] = {As(mover, "mp_linear_step(10, 0, 4, 0)"), mover->x(),
                            As(mover, "mp_linear_step(10, 0, 4, 0)"), mover->x(),
                            As(mover, "mp_linear_step(10, 0, 4, 0)"), mover->x(),
                            As(mover, "mp_linear_step(10, 0, 4, 0)"), mover->x()};
  EXPECT_EQ(std::vector<double>(std::begin(results), std::end(results)),
            (std::vector<double>{0, 4, 0, 8, 1, 10, 1, 10}));
  // The goal (10, 20) is straight down, so the direction is 270 because y counts downwards, and a
  // single step of 4 returns 0.
  EXPECT_EQ(As(mover, "mp_linear_step(10, 20, 4, 0)"), 0);
  EXPECT_EQ(mover->direction(), 270);
  EXPECT_EQ(mover->y(), 4);
}

TEST_F(MotionPlanningFunctions, LinearStepStopsAtObstaclesOfItsKind) {
  Create("obj_wall", 20, 0);
  Create("obj_crate", 20, 40);
  CInstance* mover = Create("obj_mover", 12, 0);
  mover->SetDirection(90);
  // The wall spans x 20..35. Moving from 12 to 16 puts the mover's box at 16..19, still free. The
  // next step would reach 20 and overlap the wall, so the mover stays at 16.
  EXPECT_EQ(As(mover, "mp_linear_step(40, 0, 4, 0)"), 0);  // 16..19 is still free
  EXPECT_EQ(As(mover, "mp_linear_step(40, 0, 4, 0)"), 0);
  EXPECT_EQ(mover->x(), 16);
  // The goal at 18 is within one step, but the box 18..21 meets the wall, so the call returns 1
  // without moving and only turns to face the goal.
  EXPECT_EQ(As(mover, "mp_linear_step(18, 0, 4, 0)"), 1);  // within reach but blocked
  EXPECT_EQ(mover->x(), 16);
  EXPECT_EQ(mover->direction(), 0);
  // The crate is not solid: only checkall and the object variant stop at it.
  mover->SetPosition(16, 40);
  // Here the last argument is checkall: with 1 the non-solid crate at x 20 blocks the step, while
  // with 0 only solid instances count.
  EXPECT_EQ(As(mover, "mp_linear_step(40, 40, 4, 1)"), 0);
  EXPECT_EQ(mover->x(), 16);
  EXPECT_EQ(As(mover, "mp_linear_step_object(40, 40, 4, obj_crate)"), 0);
  EXPECT_EQ(mover->x(), 16);
  EXPECT_EQ(As(mover, "mp_linear_step_object(40, 40, 4, obj_wall)"), 0);
  EXPECT_EQ(mover->x(), 20);
  mover->SetPosition(16, 40);
  EXPECT_EQ(As(mover, "mp_linear_step(40, 40, 4, 0)"), 0);
  EXPECT_EQ(mover->x(), 20);
}

TEST_F(MotionPlanningFunctions, LinearPathRecordsTheStepsAndPutsTheCallerBack) {
  Create("obj_wall", 20, 0);
  CInstance* mover = Create("obj_mover", 0, 40);
  mover->SetDirection(90);
  // Each step of 4 is recorded, then the goal itself, which is 2 short of a full step. The call
  // returns 1 for a path that reaches the goal, and the caller's position and direction are
  // restored afterwards.
  EXPECT_EQ(As(mover, "mp_linear_path(0, 10, 40, 4, 0)"), 1);
  EXPECT_EQ(XY(Path()), (std::vector<Point>{{0, 40}, {4, 40}, {8, 40}, {10, 40}}));
  EXPECT_FALSE(Path().Closed());
  EXPECT_EQ(Path().Kind(), kPathKindStraight);
  EXPECT_EQ(mover->x(), 0);
  EXPECT_EQ(mover->y(), 40);
  EXPECT_EQ(mover->direction(), 90);

  mover->SetPosition(0, 0);
  // The wall stops the walk at 16. The path keeps the points reached so far, and the call returns
  // 0.
  EXPECT_EQ(As(mover, "mp_linear_path(0, 40, 0, 4, 0)"), 0);
  EXPECT_EQ(XY(Path()), (std::vector<Point>{{0, 0}, {4, 0}, {8, 0}, {12, 0}, {16, 0}}));
  EXPECT_EQ(mover->x(), 0);

  // No path, or no positive step: 0, and the path is left alone.
  EXPECT_EQ(As(mover, "mp_linear_path(0, 40, 0, 0, 0)"), 0);
  // Step 0 leaves the previous five points untouched and reports nothing.
  EXPECT_EQ(Path().PointCount(), 5);
  EXPECT_TRUE(f.errors.empty());
  EXPECT_EQ(As(mover, "mp_linear_path(7, 40, 0, 4, 0)"), 0);
  EXPECT_EQ(As(mover, "mp_potential_path(7, 40, 0, 4, 2, 0)"), 0);
  // Both planners report the same message for a path index that does not exist.
  EXPECT_EQ(f.errors, (std::vector<std::string>(2, "Trying to assign to a non-existing path.")));
}

TEST_F(MotionPlanningFunctions, StepActionsTakeRelativeGoals) {
  Create("obj_crate", 20, 40);
  CInstance* mover = Create("obj_mover", 10, 40);
  // With argumentRelative set, the goal is added to the caller's position: (2, 0) from 10 gives
  // 12.
  f.runtime->argumentRelative = true;
  EXPECT_EQ(As(mover, "action_linear_step(2, 0, 4, 0)"), 0);
  EXPECT_EQ(mover->x(), 12);
  As(mover, "action_linear_step(8, 0, 4, 0)");  // the crate is not solid
  EXPECT_EQ(mover->x(), 16);
  // A checkall of 0.5 already counts as checking all, so the crate at 20 blocks the move from 16.
  As(mover, "action_linear_step(8, 0, 4, 0.5)");  // all: it stops at the crate
  EXPECT_EQ(mover->x(), 16);
  // Any turn allowed: straight down, then straight right only when the crate does not count.
  f.runtime->potentialSettings.Set(180, 10, 3, true);
  As(mover, "action_potential_step(0, 60, 4, 1)");
  EXPECT_EQ(mover->direction(), 270);
  EXPECT_EQ(mover->y(), 44);
  // With checkall set the crate blocks due right, so the step picks some other direction.
  As(mover, "action_potential_step(8, 0, 4, 1)");
  EXPECT_NE(mover->direction(), 0);
  mover->SetPosition(16, 44);
  As(mover, "action_potential_step(8, 0, 4, 0)");
  EXPECT_EQ(mover->direction(), 0);
  EXPECT_EQ(mover->x(), 20);
  EXPECT_EQ(mover->y(), 44);
}

// Settings of 0 are raised to 1, and onspot follows the truth of the last argument: false gives
// false, 0.5 gives true.
TEST_F(MotionPlanningFunctions, PotentialSettingsAreRaisedToOne) {
  As(nullptr, "mp_potential_settings(0, 0, 0, false)");
  const CPotentialSettings& s = f.runtime->potentialSettings;
  EXPECT_EQ(std::vector<double>({s.maxrot, s.rotstep, s.ahead}), std::vector<double>(3, 1));
  EXPECT_FALSE(s.onspot);
  As(nullptr, "mp_potential_settings(45, 5, 2.5, 0.5)");
  EXPECT_EQ(std::vector<double>({s.maxrot, s.rotstep, s.ahead}), (std::vector<double>{45, 5, 2.5}));
  EXPECT_TRUE(s.onspot);
}

TEST_F(MotionPlanningFunctions, PotentialStepTurnsAwayFromAWall) {
  // The wall covers x 10..25, y 96..111; the mover (0..3, 100..103) heads right at (100, 100).
  Create("obj_wall", 10, 96);
  CInstance* mover = Create("obj_mover", 0, 100);
  // Maximum turn 90, turning step 45, look-ahead 1, turning on the spot allowed.
  As(mover, "mp_potential_settings(90, 45, 1, true)");
  // Straight on, (8, 100) meets the wall; g - 45 = -45 is the first free direction.
  EXPECT_EQ(As(mover, "mp_potential_step(100, 100, 8, 0)"), 0);
  EXPECT_DOUBLE_EQ(mover->direction(), 315);
  EXPECT_NEAR(mover->x(), 8 * std::cos(M_PI / 4), 1e-9);
  EXPECT_NEAR(mover->y(), 100 + 8 * std::sin(M_PI / 4), 1e-9);
  // Within one step of the goal: there, facing it.
  mover->SetPosition(95, 100);
  // From (95, 100) the goal (100, 95) is nearer than 8, so the mover jumps onto it and faces it:
  // dx 5 and dy -5 give 45 with y downwards.
  EXPECT_EQ(As(mover, "mp_potential_step(100, 95, 8, 0)"), 1);
  EXPECT_EQ(mover->x(), 100);
  EXPECT_EQ(mover->y(), 95);
  EXPECT_EQ(mover->direction(), 45);
  // Once at the goal, the call returns 1 again and does not move.
  EXPECT_EQ(As(mover, "mp_potential_step(100, 95, 8, 0)"), 1);
}

TEST_F(MotionPlanningFunctions, PotentialStepTurnsOnTheSpotOnlyWhenAllowed) {
  // The mover's box lies inside the solid 200 x 200 box, so no step is free.
  Create("obj_box", 0, 0);
  CInstance* mover = Create("obj_mover", 50, 50);
  // With the settings as the fixture leaves them, each blocked call turns the mover by 30 without
  // moving it.
  EXPECT_EQ(As(mover, "mp_potential_step(500, 50, 4, 0)"), 0);
  EXPECT_EQ(mover->direction(), 30);
  EXPECT_EQ(As(mover, "mp_potential_step(500, 50, 4, 0)"), 0);
  EXPECT_EQ(mover->direction(), 60);
  // With onspot false, a blocked step neither turns nor moves.
  As(mover, "mp_potential_settings(30, 10, 3, false)");
  EXPECT_EQ(As(mover, "mp_potential_step(500, 50, 4, 0)"), 0);
  EXPECT_EQ(mover->direction(), 60);
  EXPECT_EQ(mover->x(), 50);
  // The object variant ignores the box unless it is named.
  EXPECT_EQ(As(mover, "mp_potential_step_object(500, 50, 4, obj_box)"), 0);
  EXPECT_EQ(mover->x(), 50);
  EXPECT_EQ(As(mover, "mp_potential_step_object(500, 50, 4, obj_wall)"), 0);
  // Facing 60 with a maximum turn of 30, the step first tries due east (direction 0) towards the
  // goal; 30 is chosen, and because y counts downwards the mover's y falls.
  EXPECT_EQ(mover->direction(), 30);  // facing 60, 0 + 30 is the first within reach
  EXPECT_NEAR(mover->x(), 50 + 4 * std::cos(M_PI / 6), 1e-9);
  EXPECT_NEAR(mover->y(), 50 - 4 * std::sin(M_PI / 6), 1e-9);
}

TEST_F(MotionPlanningFunctions, PotentialPathEndsWhenTheCallerCannotMove) {
  CInstance* mover = Create("obj_mover", 0, 300);
  // In open space the potential path records the same points as a linear path would: each step of
  // 4, then the goal.
  EXPECT_EQ(As(mover, "mp_potential_path(0, 10, 300, 4, 2, 0)"), 1);
  EXPECT_EQ(XY(Path()), (std::vector<Point>{{0, 300}, {4, 300}, {8, 300}, {10, 300}}));
  // A step-count factor below 1 gives 0 and leaves the path as it was.
  EXPECT_EQ(As(mover, "mp_potential_path(0, 10, 300, 4, 0.5, 0)"), 0);  // factor below 1
  EXPECT_EQ(Path().PointCount(), 4);

  Create("obj_box", 0, 0);
  mover->SetPosition(50, 50);
  // Whether or not turning on the spot is allowed, a caller that cannot move gets a path holding
  // only its start point and length 0. Its position and direction are restored.
  for (const char* onspot : {"true", "false"}) {
    As(mover, std::string("mp_potential_settings(30, 10, 3, ") + onspot + ")");
    EXPECT_EQ(As(mover, "mp_potential_path(0, 500, 50, 4, 100, 0)"), 0) << onspot;
    ASSERT_GE(Path().PointCount(), 1);
    EXPECT_EQ(Path().Points().front(), (RPathPoint{50, 50, 100}));
    EXPECT_EQ(Path().Length(), 0);
    EXPECT_EQ(mover->x(), 50);
    EXPECT_EQ(mover->direction(), 0);
  }
}

TEST_F(MotionPlanningFunctions, GridFunctionsWorkOnTheGridsTable) {
  f.Run(
      "global.a = mp_grid_create(0, 0, 4, 4, 10, 10);"
      "global.b = mp_grid_create(0, 0, 4, 4, 10, 10);"
      "mp_grid_destroy(global.a);"
      "global.c = mp_grid_create(0, 0, 4, 4, 10, 10);"
      "global.d = mp_grid_create(0, 0, 4, 4, 10, 10);");
  // a takes id 0 and b takes 1. Destroying a frees 0, which c reuses, and d gets 2: 0*1000 + 1*100
  // + 0*10 + 2 = 102.
  EXPECT_EQ(f.Real("return global.a * 1000 + global.b * 100 + global.c * 10 + global.d"), 102);
  const std::string grid = "global.b";
  // Cells are 10 x 10 and path points are cell centres, so (5, 5) is cell (0, 0).
  f.Run("mp_grid_add_cell(" + grid + ", 1, 0); mp_grid_add_cell(" + grid + ", 4, 0)");
  // Cell (1, 0) is forbidden, so from (5, 5) to (15, 5) the way goes round below.
  EXPECT_EQ(f.Real("return mp_grid_path(" + grid + ", 0, 5, 5, 25, 5, 0)"), 1);
  EXPECT_EQ(XY(Path()), (std::vector<Point>{{5, 5}, {5, 15}, {15, 15}, {25, 15}, {25, 5}}));
  f.Run("mp_grid_clear_cell(" + grid + ", 1, 0)");
  EXPECT_EQ(f.Real("return mp_grid_path(" + grid + ", 0, 5, 5, 25, 5, 0)"), 1);
  EXPECT_EQ(XY(Path()), (std::vector<Point>{{5, 5}, {15, 5}, {25, 5}}));
  // The corners (19, 39) and (10, 0) cover column 1 from row 0 to row 3, which closes the whole
  // column of this four-row grid, so no path exists even with diagonals.
  f.Run("mp_grid_add_rectangle(" + grid + ", 19, 39, 10, 0)");
  EXPECT_EQ(f.Real("return mp_grid_path(" + grid + ", 0, 5, 5, 25, 5, 1)"), 0);
  f.Run("mp_grid_clear_rectangle(" + grid + ", 10, 30, 10, 30)");
  // Column 1 is open only at row 3, and no diagonal passes the corners of its wall.
  EXPECT_EQ(f.Real("return mp_grid_path(" + grid + ", 0, 5, 5, 25, 5, 1)"), 1);
  EXPECT_EQ(
      XY(Path()),
      (std::vector<Point>{
          {5, 5}, {5, 15}, {5, 25}, {5, 35}, {15, 35}, {25, 35}, {25, 25}, {25, 15}, {25, 5}}));
  f.Run("mp_grid_clear_all(" + grid + ")");
  EXPECT_EQ(f.Real("return mp_grid_path(" + grid + ", 0, 5, 5, 25, 5, 0)"), 1);
  EXPECT_EQ(Path().PointCount(), 3);
  EXPECT_TRUE(f.errors.empty());
  // An existing grid with a path index that does not exist reports the same message as the
  // planners above.
  EXPECT_EQ(f.Real("return mp_grid_path(" + grid + ", 3, 5, 5, 25, 5, 0)"), 0);
  EXPECT_EQ(f.errors, (std::vector<std::string>{"Trying to assign to a non-existing path."}));
  // A destroyed or unknown grid does nothing and finds nothing.
  f.Run("mp_grid_destroy(" + grid + "); mp_grid_add_cell(" + grid + ", 0, 0); mp_grid_draw(" +
        grid + ")");
  EXPECT_EQ(f.Real("return mp_grid_path(" + grid + ", 0, 5, 5, 25, 5, 0)"), 0);
  EXPECT_EQ(f.Real("return mp_grid_path(-1, 0, 5, 5, 25, 5, 0)"), 0);
  // Grid 0 (c) still exists and grid 1 was just destroyed, so the new grid takes id 1, the lowest
  // free id.
  EXPECT_EQ(f.Real("return mp_grid_create(0, 0, 1, 1, 1, 1)"), 1);
}

TEST_F(MotionPlanningFunctions, GridAddInstancesWithAndWithoutPrecision) {
  // The L at (0, 0) has its box over cells (0..1, 0..1) but leaves (1, 0) empty.
  CInstance* l = Create("obj_l", 0, 0);
  Create("obj_wall", 35, 35);  // cells (3..5, 3..5), clipped to the grid
  // Both grids are 5 x 5 cells of 10 pixels.
  const double rough = f.Real("return mp_grid_create(0, 0, 5, 5, 10, 10)");
  const double precise = f.Real("return mp_grid_create(0, 0, 5, 5, 10, 10)");
  // Without precision, each instance's bounding box forbids every cell it touches, so the L's
  // empty corner at (1, 0) is closed too.
  f.Run("mp_grid_add_instances(" + std::to_string(rough) + ", all, false)");
  // With precision only opaque mask pixels count, and only obj_l instances are added, so the
  // wall's cells stay free.
  f.Run("mp_grid_add_instances(" + std::to_string(precise) + ", obj_l, true)", l);
  // Ids come back from game code as doubles and are cast to look the grids up.
  CGrid& a = *f.runtime->grids.Get(static_cast<std::int64_t>(rough));
  CGrid& b = *f.runtime->grids.Get(static_cast<std::int64_t>(precise));
  EXPECT_EQ(a.Cell(1, 0), kCellForbidden);
  EXPECT_EQ(a.Cell(0, 1), kCellForbidden);
  EXPECT_EQ(a.Cell(3, 3), kCellForbidden);
  EXPECT_EQ(a.Cell(4, 4), kCellForbidden);
  EXPECT_EQ(a.Cell(2, 2), kCellFree);
  EXPECT_EQ(b.Cell(0, 0), kCellForbidden);
  EXPECT_EQ(b.Cell(0, 1), kCellForbidden);
  EXPECT_EQ(b.Cell(1, 1), kCellForbidden);
  EXPECT_EQ(b.Cell(1, 0), kCellFree);
  EXPECT_EQ(b.Cell(3, 3), kCellFree);  // only obj_l was added
  // self names the caller only.
  const double selfGrid = f.Real("return mp_grid_create(0, 0, 5, 5, 10, 10)");
  f.Run("mp_grid_add_instances(" + std::to_string(selfGrid) + ", self, true)", l);
  EXPECT_EQ(f.runtime->grids.Get(static_cast<std::int64_t>(selfGrid))->Cell(1, 1), kCellForbidden);
  EXPECT_EQ(f.runtime->grids.Get(static_cast<std::int64_t>(selfGrid))->Cell(3, 3), kCellFree);
}

TEST_F(MotionPlanningFunctions, BadGridSizesAreReportedAndMakeNoGrid) {
  const char* calls[] = {
      "mp_grid_create(0, 0, 4, 4, 0, 8)",           "mp_grid_create(0, 0, 4, 4, 8, -3)",
      "mp_grid_create(0, 0, -1, 4, 8, 8)",          "mp_grid_create(0, 0, 4, -4, 8, 8)",
      "mp_grid_create(0, 0, 100000, 100000, 1, 1)", "mp_grid_create(0, 0, 4, 4, 0.4, 8)",
  };
  for (const char* call : calls) {
    f.errors.clear();
    // Zero, negative and fractional cell sizes, negative counts and a 100000 x 100000 grid each
    // give -1 and exactly one ordinary, non-fatal error with the function's prefix.
    EXPECT_EQ(f.Real(std::string("return ") + call), -1) << call;
    ASSERT_EQ(f.errors.size(), 1u) << call;
    EXPECT_EQ(f.errors[0].rfind("Error in function mp_grid_create(): ", 0), 0u) << f.errors[0];
    EXPECT_TRUE(f.fatalErrors.empty());
  }
  // None of the failed calls made a grid, so id 0 is still free.
  EXPECT_EQ(f.runtime->grids.Get(0), nullptr);
  // A grid of no cells is allowed and takes id 0, and a path on it returns 0.
  EXPECT_EQ(f.Real("return mp_grid_create(0, 0, 0, 0, 8, 8)"), 0);  // empty, but a grid
  EXPECT_EQ(f.Real("return mp_grid_path(0, 0, 0, 0, 0, 0, 1)"), 0);
}

TEST_F(MotionPlanningFunctions, AwkwardArgumentsNeitherHangNorCrash) {
  CInstance* mover = Create("obj_mover", 10, 10);
  Create("obj_wall", 40, 40);
  // Grid 0 gets extreme origin and cell size, and grid 1 gets ordinary values; each value below is
  // tried on both.
  f.Real("return mp_grid_create(-2147483648, 2147483647, 50, 50, 2147483647, 2147483647)");
  f.Real("return mp_grid_create(0, 0, 50, 50, 4, 4)");
  // The values are NaN, plus and minus 1e300, numbers just outside the int32 range, and a
  // fraction.
  const std::string values[] = {"sqrt(-1)",   "power(10, 300)", "-power(10, 300)",
                                "2147483648", "-2147483649",    "0.5"};
  for (const std::string& v : values) {
    for (const std::string& grid : {std::string("0"), std::string("1")}) {
      const std::string code = "mp_grid_add_cell(" + grid + ", " + v + ", " + v + ");" +
                               "mp_grid_add_rectangle(" + grid + ", " + v + ", 0, 3, " + v + ");" +
                               "mp_grid_clear_rectangle(" + grid + ", -" + v + ", " + v + ", " + v +
                               ", 7);" + "mp_grid_add_instances(" + grid + ", all, 1);" +
                               "mp_grid_path(" + grid + ", 0, " + v + ", 5, 9, " + v + ", 1);" +
                               "mp_grid_path(" + grid + ", 0, 1, 1, 150, 150, " + v + ");";
      f.Run(code, mover);
    }
    As(mover, "mp_linear_step(" + v + ", " + v + ", " + v + ", 0)");
    As(mover, "mp_potential_step(" + v + ", 5, " + v + ", 0)");
    // The steps may move the mover, so it is put back before the path calls. The path calls must
    // restore its position, which the check below confirms.
    mover->SetPosition(10, 10);
    As(mover, "mp_potential_settings(" + v + ", " + v + ", " + v + ", 1)");
    As(mover, "mp_linear_path(0, " + v + ", 3, 1000000, 1)");
    As(mover, "mp_potential_path(0, " + v + ", 3, 1000000, " + v + ", 1)");
    As(mover, "mp_potential_path(0, 100, 100, 1, " + v + ", 1)");
    As(mover, "mp_potential_settings(30, 10, 3, 1)");
    EXPECT_EQ(mover->x(), 10) << v;
  }
  // A goal too far for any path ends the plan at its longest.
  EXPECT_EQ(As(mover, "mp_linear_path(0, power(10, 300), 10, 1, 0)"), 0);
  // With step 1 the goal is never reached, so the plan stops at kMaxPlanningSteps points, returns
  // 0 and restores the mover.
  EXPECT_EQ(Path().PointCount(), kMaxPlanningSteps);
  EXPECT_EQ(mover->x(), 10);
  EXPECT_TRUE(f.fatalErrors.empty());
}

}  // namespace
}  // namespace vrun
