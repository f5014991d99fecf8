// The path actions of the acting instance (self): starting and ending a path, and setting the
// position on it and the speed along it; the last two honour the relative option.
#include <algorithm>
#include <cmath>

#include "builtins/action_arguments.h"
#include "runtime/path_following.h"

namespace vrun {

namespace {

constexpr double kTrueAtLeast = 0.5;

void StartPathAction(const BuiltinCall& call, RValue&) {
  CGameRuntime* game = RunningGame();
  if (game == nullptr || call.self == nullptr) return;
  StartPath(game->Game().paths, *call.self, Int64Arg(call, 0), RealArg(call, 1), IntArg(call, 2),
            RealArg(call, 3) >= kTrueAtLeast);
}

void EndPath(const BuiltinCall& call, RValue&) {
  if (RunningGame() != nullptr && call.self != nullptr) call.self->path_index = -1;
}

void PathPosition(const BuiltinCall& call, RValue&) {
  if (RunningGame() == nullptr || call.self == nullptr) return;
  const double position = ActionValue(call, 0, call.self->path_position);
  call.self->path_position = std::isnan(position) ? 0.0 : std::clamp(position, 0.0, 1.0);
}

void PathSpeed(const BuiltinCall& call, RValue&) {
  if (RunningGame() == nullptr || call.self == nullptr) return;
  call.self->path_speed = ActionValue(call, 0, call.self->path_speed);
}

constexpr BuiltinFunctionDef kActionPathFunctions[] = {
    {"action_path", StartPathAction, 4},
    {"action_path_end", EndPath, 0},
    {"action_path_position", PathPosition, 1},
    {"action_path_speed", PathSpeed, 1},
};

}  // namespace

std::span<const BuiltinFunctionDef> ActionPathTable() {
  return kActionPathFunctions;
}

}  // namespace vrun
