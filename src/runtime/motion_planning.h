// Motion planning by steps: the linear step and the potential-field step that move the calling
// instance one step towards a goal while avoiding other instances, the paths built from
// repeated steps, and the game-wide potential settings. The grids live in mp_grid.h.
#pragma once

#include <cstdint>

#include "resources/path.h"
#include "runtime/instance_lists.h"

namespace vrun {

// How a step decides that a place is free for the moving instance: with `all` as the
// selector, free of solid instances (or of every instance when checkAll); with an object or
// instance selector, not meeting that selector.
struct PlanningObstacles {
  bool useSelector = false;
  bool checkAll = false;
  std::int32_t selector = 0;

  static PlanningObstacles Plain(bool checkAll) { return {false, checkAll, 0}; }
  static PlanningObstacles Of(std::int32_t selector) { return {true, false, selector}; }
};

// mp_potential_settings. The stored values are always at least 1.
struct CPotentialSettings {
  double maxrot = 30;
  double rotstep = 10;
  double ahead = 3;
  bool onspot = true;

  // The first three raised to at least 1 (NaN counts as below it).
  void Set(double newMaxrot, double newRotstep, double newAhead, bool newOnspot);
};

// The longest path the path functions build; a plan that needs more points ends with 0.
inline constexpr std::int32_t kMaxPlanningSteps = 1000000;

// Direction in degrees from (x1, y1) to (x2, y2), in [0, 360), y pointing down.
double PlanningPointDirection(double x1, double y1, double x2, double y2);
// The smaller angle between two directions, 0..180.
double AngleDifference(double a, double b);

bool PlanningFree(CInstanceLists& lists, CInstance& self, double x, double y,
                  const PlanningObstacles& obstacles);

// One step of at most `stepSize` straight towards the goal; 1 when the goal was within reach.
int LinearStep(CInstanceLists& lists, CInstance& self, double goalX, double goalY, double stepSize,
               const PlanningObstacles& obstacles);
// One step that turns away from obstacles; 1 when the goal was within reach.
int PotentialStep(CInstanceLists& lists, CInstance& self, double goalX, double goalY,
                  double stepSize, const CPotentialSettings& settings,
                  const PlanningObstacles& obstacles);

// The path of repeated steps, written into `path`; self ends where it started. 1 when the
// goal is reached.
int LinearPath(CInstanceLists& lists, CInstance& self, CPath& path, double goalX, double goalY,
               double stepSize, const PlanningObstacles& obstacles);
int PotentialPath(CInstanceLists& lists, CInstance& self, CPath& path, double goalX, double goalY,
                  double stepSize, double factor, const CPotentialSettings& settings,
                  const PlanningObstacles& obstacles);

}  // namespace vrun
