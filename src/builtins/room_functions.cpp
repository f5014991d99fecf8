// The functions that move between rooms and end, restart or load the game. They only set the
// pending request; the game loop carries it out between steps.
#include <string>

#include "builtins/arguments.h"
#include "builtins/game_function_tables.h"
#include "runtime/game_runtime.h"
#include "runtime/saved_game.h"

namespace vrun {

namespace {

// Only records the requested room, and the game loop acts on it between steps.
void RoomGoto(const BuiltinCall& call, RValue&) {
  if (CGameRuntime* game = RunningGame()) game->RequestRoom(Int64Arg(call, 0));
}

void RoomGotoPrevious(const BuiltinCall&, RValue&) {
  if (CGameRuntime* game = RunningGame()) game->RequestPreviousRoom();
}

void RoomGotoNext(const BuiltinCall&, RValue&) {
  if (CGameRuntime* game = RunningGame()) game->RequestNextRoom();
}

void RoomRestart(const BuiltinCall&, RValue&) {
  // Restarting asks for the current room's own index, so it goes through the same request path as
  // room_goto.
  if (CGameRuntime* game = RunningGame()) game->RequestRoom(game->CurrentRoomIndex());
}

void RoomPrevious(const BuiltinCall& call, RValue& result) {
  CGameRuntime* game = RunningGame();
  if (game == nullptr) return;
  const std::int64_t room = Int64Arg(call, 0);
  // A room index that does not exist gives -1 without asking PreviousRoom. With no game running,
  // the result is left untouched.
  SetReal(result, game->Game().rooms.Exists(room) ? game->PreviousRoom(room) : -1);
}

void RoomNext(const BuiltinCall& call, RValue& result) {
  CGameRuntime* game = RunningGame();
  if (game == nullptr) return;
  const std::int64_t room = Int64Arg(call, 0);
  // Same as room_previous: -1 for a room that does not exist, otherwise NextRoom's answer.
  SetReal(result, game->Game().rooms.Exists(room) ? game->NextRoom(room) : -1);
}

void GameEnd(const BuiltinCall&, RValue&) {
  // pendingCode holds one request, so a later game_restart or game_load in the same step replaces
  // this one.
  if (CGameRuntime* game = RunningGame()) game->Loop().pendingCode = kPendingEndGame;
}

void GameRestart(const BuiltinCall&, RValue&) {
  if (CGameRuntime* game = RunningGame()) game->Loop().pendingCode = kPendingRestart;
}

void GameLoad(const BuiltinCall& call, RValue&) {
  CGameRuntime* game = RunningGame();
  if (game == nullptr) return;
  // The file name is stored before the pending code is set, because the loop reads both together
  // when it carries out the load.
  game->Loop().loadFileName = std::string(TextArg(call, 0));
  game->Loop().pendingCode = kPendingLoadGame;
}

void GameSave(const BuiltinCall& call, RValue&) {
  CGameRuntime* game = RunningGame();
  if (game == nullptr) return;
  // Unlike loading, saving writes the file at once, during the call.
  SaveGameToFile(*game, std::string(TextArg(call, 0)));
}

constexpr BuiltinFunctionDef kRoomFunctions[] = {
    {"room_goto", RoomGoto, 1},
    {"room_goto_previous", RoomGotoPrevious, 0},
    {"room_goto_next", RoomGotoNext, 0},
    {"room_restart", RoomRestart, 0},
    {"room_previous", RoomPrevious, 1},
    {"room_next", RoomNext, 1},
    {"game_end", GameEnd, 0},
    {"game_restart", GameRestart, 0},
    {"game_load", GameLoad, 1},
    {"game_save", GameSave, 1},
};

}  // namespace

std::span<const BuiltinFunctionDef> RoomFunctionTable() {
  return kRoomFunctions;
}

}  // namespace vrun
