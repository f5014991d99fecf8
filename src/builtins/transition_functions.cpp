// transition_define and transition_exists: game code's own room transitions.
#include "builtins/arguments.h"
#include "builtins/graphics_function_tables.h"
#include "graphics/graphics_system.h"
#include "graphics/transitions.h"
#include "runtime/game_runtime.h"

namespace vrun {

namespace {

void TransitionDefine(const BuiltinCall& call, RValue&) {
  CGraphicsSystem* graphics = RunningGraphics();
  CGameRuntime* game = RunningGame();
  // findCallable is tested as a callable object. If it is empty, or there is no graphics system or
  // game, the call does nothing.
  if (graphics == nullptr || game == nullptr || !game->findCallable) return;
  // Argument 1 is a name that is looked up. If nothing matches, no transition is defined and no
  // error is reported.
  const std::string_view name = TextArg(call, 1);
  if (const auto callable = game->findCallable(name)) {
    // The definition stores an owned copy of the name, made from the string_view.
    graphics->Transitions().Define(IntArg(call, 0), *callable, std::string(name));
  }
}

void TransitionExists(const BuiltinCall& call, RValue& result) {
  CGraphicsSystem* graphics = RunningGraphics();
  // Gives 0 when there is no graphics system.
  SetReal(result, graphics && graphics->Transitions().Exists(IntArg(call, 0)) ? 1 : 0);
}

constexpr BuiltinFunctionDef kTransitionFunctions[] = {
    {"transition_define", TransitionDefine, 2},
    {"transition_exists", TransitionExists, 1},
};

}  // namespace

std::span<const BuiltinFunctionDef> TransitionFunctionTable() {
  return kTransitionFunctions;
}

}  // namespace vrun
