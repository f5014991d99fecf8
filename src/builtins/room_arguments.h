// The running room as the game's built-in functions reach it: its instance lists and its size,
// and the lists only when the call has a calling instance. None and 0 when no room runs.
#pragma once

#include "builtins/arguments.h"
#include "runtime/game_runtime.h"

namespace vrun {

inline CInstanceLists* RunningRoom() {
  CGameRuntime* game = RunningGame();
  return game != nullptr ? game->Instances() : nullptr;
}

// For the functions that act on the caller: none when there is no calling instance.
inline CInstanceLists* RoomOfCaller(const BuiltinCall& call) {
  return call.self != nullptr ? RunningRoom() : nullptr;
}

inline double RunningRoomWidth() {
  CGameRuntime* game = RunningGame();
  return game != nullptr && game->CurrentRoom() != nullptr ? game->CurrentRoom()->room.width : 0;
}

inline double RunningRoomHeight() {
  CGameRuntime* game = RunningGame();
  return game != nullptr && game->CurrentRoom() != nullptr ? game->CurrentRoom()->room.height : 0;
}

}  // namespace vrun
