// The functions that trigger drawing: drawing the room and showing it now, showing the last
// frame again, and turning the loop's own drawing off and on.
#include "builtins/arguments.h"
#include "builtins/graphics_function_tables.h"
#include "runtime/game_runtime.h"

namespace vrun {

namespace {

void ScreenRedraw(const BuiltinCall&, RValue&) {
  CGameRuntime* game = RunningGame();
  if (game == nullptr) return;
  game->DrawRoom();
  if (game->presentFrame) game->presentFrame();
}

void ScreenRefresh(const BuiltinCall&, RValue&) {
  CGameRuntime* game = RunningGame();
  if (game != nullptr && game->presentFrame) game->presentFrame();
}

void SetAutomaticDraw(const BuiltinCall& call, RValue&) {
  if (CGameRuntime* game = RunningGame()) game->Loop().automaticDraw = BoolArg(call, 0);
}

constexpr BuiltinFunctionDef kScreenFunctions[] = {
    {"screen_redraw", ScreenRedraw, 0},
    {"screen_refresh", ScreenRefresh, 0},
    {"set_automatic_draw", SetAutomaticDraw, 1},
};

}  // namespace

std::span<const BuiltinFunctionDef> ScreenFunctionTable() {
  return kScreenFunctions;
}

}  // namespace vrun
