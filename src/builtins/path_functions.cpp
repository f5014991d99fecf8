// The path functions of the running game (family InstancesAndGame): starting and ending the
// path that self follows.
#include "builtins/arguments.h"
#include "builtins/game_function_tables.h"
#include "runtime/game_runtime.h"
#include "runtime/path_following.h"

namespace vrun {

namespace {

constexpr double kTrueAtLeast = 0.5;

void PathStart(const BuiltinCall& call, RValue&) {
  CGameRuntime* game = RunningGame();
  if (game == nullptr || call.self == nullptr) return;
  StartPath(game->Game().paths, *call.self, Int64Arg(call, 0), RealArg(call, 1), IntArg(call, 2),
            RealArg(call, 3) >= kTrueAtLeast);
}

void PathEnd(const BuiltinCall& call, RValue&) {
  if (RunningGame() != nullptr && call.self != nullptr) call.self->path_index = -1;
}

constexpr BuiltinFunctionDef kPathFunctions[] = {
    {"path_start", PathStart, 4},
    {"path_end", PathEnd, 0},
};

}  // namespace

std::span<const BuiltinFunctionDef> PathFunctionTable() {
  return kPathFunctions;
}

}  // namespace vrun
