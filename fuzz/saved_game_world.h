// The small running game that the saved-game fuzz target reads files into and that its seeds
// are saved from: two objects, a persistent room and a plain one, instances with variables of
// every kind, one of them deactivated, and a global.
#pragma once

#include <memory>

#include "resources/game_data.h"
#include "runtime/game_runtime.h"
#include "runtime/loop_state.h"

namespace vrun::fuzz {

struct CSavedGameWorld {
  GameData game;
  CLoopState loop;
  CInputState input;
  std::unique_ptr<CGameRuntime> runtime;
};

// Null when the script engine cannot be set up or the game's code does not compile.
std::unique_ptr<CSavedGameWorld> MakeSavedGameWorld();

}  // namespace vrun::fuzz
