// The motion-planning functions: linear and potential steps and paths for the calling
// instance, the potential settings, and the grids with their shortest-path search.
#include <memory>
#include <string>

#include "builtins/arguments.h"
#include "builtins/game_function_tables.h"
#include "builtins/room_arguments.h"
#include "runtime/game_runtime.h"
#include "runtime/instance_selection.h"
#include "runtime/motion_planning.h"
#include "runtime/mp_grid.h"
#include "script/runtime_errors.h"

namespace vrun {

namespace {

// The path to plan into, or none after the error when it does not exist.
CPath* TargetPath(CGameRuntime& game, std::int64_t index) {
  // paths.Get gives null for an index with no path. The error is then reported and null returned,
  // so every caller has to check the pointer and stop, keeping the 0 it already set as the result.
  CPath* path = game.Game().paths.Get(index);
  if (path == nullptr) ReportRuntimeError("Trying to assign to a non-existing path.", false);
  return path;
}

// The last argument of a step or path: checkall for the plain functions, the selector for the
// _object ones.
template <bool WithObject>
PlanningObstacles ObstaclesArg(const BuiltinCall& call, int index) {
  // The branch is picked at compile time. The _object variants read the argument as an integer
  // object selector, and the plain variants read it as the boolean checkall flag.
  if constexpr (WithObject) {
    return PlanningObstacles::Of(IntArg(call, index));
  } else {
    return PlanningObstacles::Plain(BoolArg(call, index));
  }
}

// Gives 0 when there is no calling instance or no room runs. Otherwise it returns LinearStep's
// result. The arguments are three reals at 0..2, then the obstacles at 3.
template <bool WithObject>
void LinearStepFunction(const BuiltinCall& call, RValue& result) {
  CInstanceLists* lists = RoomOfCaller(call);
  SetReal(result, lists == nullptr
                      ? 0
                      : LinearStep(*lists, *call.self, RealArg(call, 0), RealArg(call, 1),
                                   RealArg(call, 2), ObstaclesArg<WithObject>(call, 3)));
}

template <bool WithObject>
void LinearPathFunction(const BuiltinCall& call, RValue& result) {
  // The result is set to 0 first, so each early return below leaves 0.
  SetReal(result, 0);
  CGameRuntime* game = RunningGame();
  if (game == nullptr) return;
  // The path is looked up before the caller's room. The missing-path error is therefore reported
  // even when there is no calling instance.
  CPath* path = TargetPath(*game, Int64Arg(call, 0));
  CInstanceLists* lists = RoomOfCaller(call);
  if (path == nullptr || lists == nullptr) return;
  // The path index is argument 0, three reals follow at 1..3 and the obstacles come last at 4, one
  // place later than in the step form.
  SetReal(result, LinearPath(*lists, *call.self, *path, RealArg(call, 1), RealArg(call, 2),
                             RealArg(call, 3), ObstaclesArg<WithObject>(call, 4)));
}

void PotentialSettingsFunction(const BuiltinCall& call, RValue&) {
  if (CGameRuntime* game = RunningGame()) {
    // The settings are stored on the running game, not on the caller. They shape every later
    // potential step and path of any instance until set again.
    game->potentialSettings.Set(RealArg(call, 0), RealArg(call, 1), RealArg(call, 2),
                                BoolArg(call, 3));
  }
}

template <bool WithObject>
void PotentialStepFunction(const BuiltinCall& call, RValue& result) {
  CInstanceLists* lists = RoomOfCaller(call);
  // Dereferencing RunningGame() without a check holds because a non-null lists comes from
  // RunningRoom, which gives null when no game runs.
  SetReal(result, lists == nullptr
                      ? 0
                      : PotentialStep(*lists, *call.self, RealArg(call, 0), RealArg(call, 1),
                                      RealArg(call, 2), RunningGame()->potentialSettings,
                                      ObstaclesArg<WithObject>(call, 3)));
}

template <bool WithObject>
void PotentialPathFunction(const BuiltinCall& call, RValue& result) {
  SetReal(result, 0);
  CGameRuntime* game = RunningGame();
  if (game == nullptr) return;
  CPath* path = TargetPath(*game, Int64Arg(call, 0));
  CInstanceLists* lists = RoomOfCaller(call);
  if (path == nullptr || lists == nullptr) return;
  // This takes four reals at 1..4, one more than the linear path. The game's stored potential
  // settings are passed alongside them, with the obstacles at 5.
  SetReal(result, PotentialPath(*lists, *call.self, *path, RealArg(call, 1), RealArg(call, 2),
                                RealArg(call, 3), RealArg(call, 4), game->potentialSettings,
                                ObstaclesArg<WithObject>(call, 5)));
}

// The grid named by the first argument, none when it names no grid or no game runs.
CGrid* GridArg(const BuiltinCall& call) {
  CGameRuntime* game = RunningGame();
  // No game or an unknown index both give null, so each grid function below does nothing in either
  // case.
  return game != nullptr ? game->grids.Get(IntArg(call, 0)) : nullptr;
}

void GridCreate(const BuiltinCall& call, RValue& result) {
  // -1 is the result for no game or a refused size. A created grid gets the index that grids.Add
  // returns.
  SetReal(result, -1);
  CGameRuntime* game = RunningGame();
  if (game == nullptr) return;
  // Only the cell counts and cell sizes are checked. Arguments 0 and 1 go to the constructor
  // unchecked.
  const std::int32_t hcells = IntArg(call, 2), vcells = IntArg(call, 3);
  const std::int32_t cellWidth = IntArg(call, 4), cellHeight = IntArg(call, 5);
  // An empty text from CheckGridSize means the sizes pass. Otherwise the text is put inside the
  // error message and no grid is made.
  const std::string problem = CheckGridSize(hcells, vcells, cellWidth, cellHeight);
  if (!problem.empty()) {
    ReportRuntimeError("Error in function mp_grid_create(): " + problem + ".", false);
    return;
  }
  // The grid table takes ownership of the new grid, and mp_grid_destroy later removes it by the
  // returned index.
  SetReal(result, game->grids.Add(std::make_unique<CGrid>(IntArg(call, 0), IntArg(call, 1), hcells,
                                                          vcells, cellWidth, cellHeight)));
}

void GridDestroy(const BuiltinCall& call, RValue&) {
  if (CGameRuntime* game = RunningGame()) game->grids.Destroy(IntArg(call, 0));
}

void GridClearAll(const BuiltinCall& call, RValue&) {
  if (CGrid* grid = GridArg(call)) grid->ClearAll();
}

template <std::int32_t Value>
void GridSetCell(const BuiltinCall& call, RValue&) {
  // The cell value is fixed per table entry, so one function serves both the clear form
  // (kCellFree) and the add form (kCellForbidden).
  if (CGrid* grid = GridArg(call)) grid->SetCell(IntArg(call, 1), IntArg(call, 2), Value);
}

template <std::int32_t Value>
void GridSetRectangle(const BuiltinCall& call, RValue&) {
  if (CGrid* grid = GridArg(call)) {
    // Arguments 1..4 are passed in order as the rectangle, and the template value is written over
    // it.
    grid->SetRectangle(IntArg(call, 1), IntArg(call, 2), IntArg(call, 3), IntArg(call, 4), Value);
  }
}

void GridAddInstances(const BuiltinCall& call, RValue&) {
  CGrid* grid = GridArg(call);
  if (grid == nullptr) return;
  const bool precise = BoolArg(call, 2);
  // RunningGame() is non-null here because GridArg found a grid. Argument 1 is resolved against
  // the caller's self and other, and each matching instance is marked in the grid with the same
  // precise flag.
  InstanceSelection selection(RunningGame()->Instances(), IntArg(call, 1), call.self, call.other);
  selection.ForEach([&](CInstance& instance) {
    grid->AddInstance(instance, precise);
    return true;
  });
}

void GridPath(const BuiltinCall& call, RValue& result) {
  SetReal(result, 0);
  CGrid* grid = GridArg(call);
  if (grid == nullptr) return;
  // A found grid implies a running game, so the dereference holds. A missing path reports the
  // error and keeps the result 0.
  CPath* path = TargetPath(*RunningGame(), IntArg(call, 1));
  if (path == nullptr) return;
  // Argument 1 is the path and arguments 2..5 are integer coordinates. The boolean at 6 is passed
  // on, and FindPath's result becomes the script result.
  SetReal(result, grid->FindPath(*path, IntArg(call, 2), IntArg(call, 3), IntArg(call, 4),
                                 IntArg(call, 5), BoolArg(call, 6)));
}

// Drawing the grid needs the drawing primitives, which the runtime does not have yet; until
// then the call is accepted and draws nothing.
void GridDraw(const BuiltinCall&, RValue&) {}

// Each entry gives the script name, the handler and the argument count. The plain and _object
// pairs share one template and differ only in how the last argument is read.
constexpr BuiltinFunctionDef kMotionPlanningFunctions[] = {
    {"mp_linear_step", LinearStepFunction<false>, 4},
    {"mp_linear_step_object", LinearStepFunction<true>, 4},
    {"mp_linear_path", LinearPathFunction<false>, 5},
    {"mp_linear_path_object", LinearPathFunction<true>, 5},
    {"mp_potential_settings", PotentialSettingsFunction, 4},
    {"mp_potential_step", PotentialStepFunction<false>, 4},
    {"mp_potential_step_object", PotentialStepFunction<true>, 4},
    {"mp_potential_path", PotentialPathFunction<false>, 6},
    {"mp_potential_path_object", PotentialPathFunction<true>, 6},
    {"mp_grid_create", GridCreate, 6},
    {"mp_grid_destroy", GridDestroy, 1},
    {"mp_grid_clear_all", GridClearAll, 1},
    {"mp_grid_clear_cell", GridSetCell<kCellFree>, 3},
    {"mp_grid_add_cell", GridSetCell<kCellForbidden>, 3},
    {"mp_grid_clear_rectangle", GridSetRectangle<kCellFree>, 5},
    {"mp_grid_add_rectangle", GridSetRectangle<kCellForbidden>, 5},
    {"mp_grid_add_instances", GridAddInstances, 3},
    {"mp_grid_path", GridPath, 7},
    {"mp_grid_draw", GridDraw, 1},
};

}  // namespace

// The span views the static array, so it stays valid for the whole program.
std::span<const BuiltinFunctionDef> MotionPlanningFunctionTable() {
  return kMotionPlanningFunctions;
}

}  // namespace vrun
