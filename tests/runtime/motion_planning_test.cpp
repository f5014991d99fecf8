// The motion-planning grid on its own: the cells a rectangle covers, the breadth-first path
// point by point, the corner rule of diagonal moves, the failures that leave the path alone,
// and the grid table's slots. Directions and angle differences of the step planners too.
#include "runtime/motion_planning.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "runtime/mp_grid.h"

namespace vrun {
namespace {

std::vector<RPathPoint> Points(std::initializer_list<std::pair<double, double>> xy) {
  std::vector<RPathPoint> points;
  for (const auto& [x, y] : xy)
    points.push_back({x, y, 100});
  return points;
}

// The forbidden cells, column by column, as text rows for readable failures.
std::vector<std::string> Forbidden(const CGrid& grid) {
  std::vector<std::string> rows;
  for (std::int32_t v = 0; v < grid.VCells(); ++v) {
    std::string row;
    for (std::int32_t h = 0; h < grid.HCells(); ++h)
      row += grid.Cell(h, v) == kCellForbidden ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

TEST(MotionPlanningGrid, RectanglesCoverTheCellRangeInAnyCornerOrder) {
  // Five columns and three rows of 10 x 10 starting at (10, 20).
  CGrid grid(10, 20, 5, 3, 10, 10);
  grid.SetRectangle(34, 25, 15, 20, kCellForbidden);  // corners swapped: columns 0..2, row 0
  EXPECT_EQ(Forbidden(grid), (std::vector<std::string>{"###..", ".....", "....."}));
  grid.SetRectangle(20, 20, 29, 49, kCellFree);
  EXPECT_EQ(Forbidden(grid), (std::vector<std::string>{"#.#..", ".....", "....."}));
  grid.ClearAll();
  // The range truncates towards zero: a rectangle just left of the grid still reaches column 0,
  // and one far outside on the right is clamped to the last column.
  grid.SetRectangle(2, 40, 5, 45, kCellForbidden);
  grid.SetRectangle(55, 40, 1000000, 45, kCellForbidden);
  EXPECT_EQ(Forbidden(grid), (std::vector<std::string>{".....", ".....", "#...#"}));
  grid.ClearAll();
  grid.SetRectangle(-2147483648LL, -2147483648LL, 2147483647LL, 2147483647LL, kCellForbidden);
  EXPECT_EQ(Forbidden(grid), (std::vector<std::string>{"#####", "#####", "#####"}));
  // Cells outside the grid are ignored.
  grid.SetCell(5, 0, kCellFree);
  grid.SetCell(-1, 0, kCellFree);
  grid.SetCell(4, 2, kCellFree);
  EXPECT_EQ(Forbidden(grid), (std::vector<std::string>{"#####", "#####", "####."}));
}

TEST(MotionPlanningGrid, NeighbourCellsGiveStartAndGoalOnly) {
  CGrid grid(0, 0, 4, 4, 16, 16);
  CPath path;
  ASSERT_TRUE(grid.FindPath(path, 5, 5, 20, 7, false));
  EXPECT_EQ(path.Points(), Points({{5, 5}, {20, 7}}));
  EXPECT_FALSE(path.Closed());
  EXPECT_EQ(path.Kind(), kPathKindStraight);
  ASSERT_TRUE(grid.FindPath(path, 5, 5, 9, 9, true));  // the same cell
  EXPECT_EQ(path.Points(), Points({{5, 5}, {9, 9}}));
}

TEST(MotionPlanningGrid, PathGoesAroundAWallThroughCellCentres) {
  // Column 2 is forbidden in rows 0..3; the way round is through row 4.
  CGrid grid(0, 0, 5, 5, 10, 10);
  grid.SetRectangle(20, 0, 29, 39, kCellForbidden);
  CPath path;
  ASSERT_TRUE(grid.FindPath(path, 5, 5, 45, 5, false));
  const auto expected = Points({{5, 5},
                                {5, 15},
                                {5, 25},
                                {5, 35},
                                {5, 45},
                                {15, 45},
                                {25, 45},
                                {35, 45},
                                {35, 35},
                                {35, 25},
                                {35, 15},
                                {35, 5},
                                {45, 5}});
  EXPECT_EQ(path.Points(), expected);
  // The marks are gone: the same search again gives the same path, and no cell is left
  // marked.
  CPath again;
  ASSERT_TRUE(grid.FindPath(again, 5, 5, 45, 5, false));
  EXPECT_EQ(again.Points(), expected);
  EXPECT_EQ(Forbidden(grid),
            (std::vector<std::string>{"..#..", "..#..", "..#..", "..#..", "....."}));
}

TEST(MotionPlanningGrid, DiagonalsNeverCutACorner) {
  CGrid grid(0, 0, 3, 3, 10, 10);
  CPath path;
  ASSERT_TRUE(grid.FindPath(path, 5, 5, 15, 15, true));
  EXPECT_EQ(path.Points(), Points({{5, 5}, {15, 15}}));
  ASSERT_TRUE(grid.FindPath(path, 5, 5, 15, 15, false));
  EXPECT_EQ(path.Points(), Points({{5, 5}, {5, 15}, {15, 15}}));
  // With (1, 0) forbidden the diagonal from (0, 0) to (1, 1) passes its corner.
  grid.SetCell(1, 0, kCellForbidden);
  ASSERT_TRUE(grid.FindPath(path, 5, 5, 15, 15, true));
  EXPECT_EQ(path.Points(), Points({{5, 5}, {5, 15}, {15, 15}}));
  // The way back takes no corner either: (1, 2) is marked one less than the goal (0, 1) but
  // lies past the corner of the forbidden (0, 2), so the walk back goes by (1, 0).
  CGrid corners(0, 0, 4, 4, 10, 10);
  corners.SetCell(2, 1, kCellForbidden);
  corners.SetCell(0, 2, kCellForbidden);
  corners.SetCell(2, 2, kCellForbidden);
  ASSERT_TRUE(corners.FindPath(path, 35, 25, 5, 15, true));
  EXPECT_EQ(path.Points(), Points({{35, 25}, {35, 15}, {35, 5}, {25, 5}, {15, 5}, {5, 15}}));
  // Both orthogonal cells forbidden: no way at all.
  grid.SetCell(0, 1, kCellForbidden);
  EXPECT_FALSE(grid.FindPath(path, 5, 5, 15, 15, true));
}

TEST(MotionPlanningGrid, FailuresLeaveThePathUnchanged) {
  // 4 x 3 cells of 10 at (100, 200); cell (1, 0) forbidden, column 3 walled off by column 2.
  CGrid grid(100, 200, 4, 3, 10, 10);
  grid.SetCell(1, 0, kCellForbidden);
  grid.SetRectangle(120, 200, 129, 229, kCellForbidden);
  struct Case {
    std::int64_t sx, sy, gx, gy;
    const char* why;
  };
  const Case cases[] = {
      {115, 205, 105, 215, "start on a forbidden cell"},
      {105, 215, 115, 205, "goal on a forbidden cell"},
      {99, 205, 105, 215, "start left of the grid"},
      {105, 215, 105, 230, "goal below the grid"},
      {105, 215, 140, 215, "goal right of the grid"},
      {105, 215, 135, 215, "goal walled off"},
      {-2147483648LL, 2147483647LL, 105, 215, "start far outside"},
  };
  for (const Case& c : cases) {
    CPath path;
    path.AddPoint(1, 2, 50);
    const CPath before = path;
    EXPECT_FALSE(grid.FindPath(path, c.sx, c.sy, c.gx, c.gy, true)) << c.why;
    EXPECT_EQ(path, before) << c.why;
  }
  // A failed search leaves no marks behind either.
  CPath path;
  ASSERT_TRUE(grid.FindPath(path, 105, 205, 105, 225, false));
  EXPECT_EQ(path.Points(), Points({{105, 205}, {105, 215}, {105, 225}}));
}

TEST(MotionPlanningGrid, SizesAreCheckedBeforeAGridIsMade) {
  EXPECT_EQ(CheckGridSize(10, 10, 8, 8), "");
  EXPECT_EQ(CheckGridSize(0, 0, 1, 1), "");
  EXPECT_EQ(CheckGridSize(4096, 4096, 1, 1), "");
  EXPECT_NE(CheckGridSize(10, 10, 0, 8), "");
  EXPECT_NE(CheckGridSize(10, 10, 8, -1), "");
  EXPECT_NE(CheckGridSize(-1, 10, 8, 8), "");
  EXPECT_NE(CheckGridSize(4097, 4096, 1, 1), "");
  EXPECT_NE(CheckGridSize(2147483647, 2147483647, 1, 1), "");
}

TEST(MotionPlanningGrid, TableReusesTheFirstEmptySlot) {
  CGridTable table;
  EXPECT_EQ(table.Add(std::make_unique<CGrid>(0, 0, 1, 1, 1, 1)), 0);
  EXPECT_EQ(table.Add(std::make_unique<CGrid>(0, 0, 2, 2, 1, 1)), 1);
  EXPECT_EQ(table.Add(std::make_unique<CGrid>(0, 0, 3, 3, 1, 1)), 2);
  table.Destroy(0);
  table.Destroy(1);
  table.Destroy(1);
  table.Destroy(-1);
  table.Destroy(99);
  EXPECT_EQ(table.Get(0), nullptr);
  EXPECT_EQ(table.Get(3), nullptr);
  EXPECT_EQ(table.Add(std::make_unique<CGrid>(0, 0, 4, 4, 1, 1)), 0);
  EXPECT_EQ(table.Get(0)->HCells(), 4);
  EXPECT_EQ(table.Add(std::make_unique<CGrid>(0, 0, 5, 5, 1, 1)), 1);
  EXPECT_EQ(table.Add(std::make_unique<CGrid>(0, 0, 6, 6, 1, 1)), 3);
}

TEST(MotionPlanningAngles, DirectionsAndDifferences) {
  EXPECT_EQ(PlanningPointDirection(0, 0, 0, 5), 270);
  EXPECT_EQ(PlanningPointDirection(0, 0, 0, -5), 90);
  EXPECT_EQ(PlanningPointDirection(3, 3, 3, 3), 0);
  EXPECT_DOUBLE_EQ(PlanningPointDirection(0, 0, -5, 0), 180);
  EXPECT_DOUBLE_EQ(PlanningPointDirection(0, 0, 5, 5), 315);
  EXPECT_DOUBLE_EQ(PlanningPointDirection(0, 0, 5, -5), 45);
  EXPECT_DOUBLE_EQ(AngleDifference(350, 10), 20);
  EXPECT_DOUBLE_EQ(AngleDifference(-45, 315), 0);
  EXPECT_DOUBLE_EQ(AngleDifference(720 + 90, 270), 180);
  EXPECT_DOUBLE_EQ(AngleDifference(1e18, 1e18), 0);  // huge angles take no loop
}

}  // namespace
}  // namespace vrun
