// The running game's construction, the one running game, and its connection to the loop.
#include "runtime/game_runtime.h"

#include "resources/placed_instance_ids.h"
#include "runtime/collision_step.h"
#include "runtime/instance_steps.h"
#include "runtime/instance_variables.h"
#include "runtime/saved_game.h"
#include "runtime/time_line_step.h"
#include "script/globals.h"
#include "script/script_table.h"

namespace vrun {

namespace {

// Keeps the one running game in a file-level pointer and wires the runtime into the game loop. The
// constructor connects the script table, applies the uninitialised-variable setting and starts
// instance ids above those placed in rooms. It also makes this runtime the running game. The
// destructor frees the run rooms and clears the pointer only if it still names this runtime.
// ConnectLoop fills CLoopHooks with lambdas that capture this, so the hooks must not be called
// after the runtime is gone. The hooks from rememberPreviousPositions on are the step's stages.
CGameRuntime* gRunningGame = nullptr;

}  // namespace

// Null before any runtime is constructed and after the running one is destroyed.
CGameRuntime* RunningGame() {
  return gRunningGame;
}

CGameRuntime::CGameRuntime(GameData& game, CLoopState& loop, CInputState& input)
    : game_(game),
      loop_(loop),
      input_(input),
      tables_{&game.objects, &game.sprites},
      interpreter_(access_),
      lastInstanceId_(LastInstanceIdAbovePlaced(game.rooms, game.lastInstanceId)) {
  ConnectScriptTable(interpreter_);
  interpreter_.SetUninitialisedVariablesAreZero(game.settings.uninitialisedAreZero);
  lastTileId = game.lastTileId;
  gRunningGame = this;
}

CGameRuntime::~CGameRuntime() {
  FreeRunRooms();
  carried_.clear();
  if (gRunningGame == this) gRunningGame = nullptr;
}

void CGameRuntime::ConnectLoop(CLoopHooks& hooks) {
  hooks.buildEventLists = [this] { BuildEventLists(); };
  hooks.resetGlobals = [this] {
    ResetGlobals();
    // The planning grids and settings are the game's too, and start anew with it.
    grids.Clear();
    potentialSettings = CPotentialSettings{};
  };
  hooks.resetRunRooms = [this] { ResetRunRooms(); };
  hooks.startFirstRoom = [this] {
    const auto& order = game_.roomOrder;
    // The first room is the head of the room order. With an empty order it is the lowest existing
    // index: for example, with room 0 deleted and room 1 present it is 1. With no rooms at all,
    // RoomStart receives -1.
    std::int32_t first = order.empty() ? -1 : order.front();
    if (order.empty()) {
      for (std::int32_t index = 0; index < game_.rooms.Count() && first < 0; ++index) {
        if (game_.rooms.Exists(index)) first = index;
      }
    }
    RoomStart(first, true);
  };
  hooks.endRoomAtGameEnd = [this] { RoomEnd(true); };
  hooks.freeRunRooms = [this] { FreeRunRooms(); };
  hooks.changeRoom = [this](std::int32_t index) { ChangeRoom(index); };
  // The save key's file lies in the game's folder, so secure mode allows it.
  hooks.saveGame = [this](const std::string& fileName) { SaveGameToFile(*this, fileName, false); };
  hooks.loadGame = [this](const std::string& fileName) { LoadGameFromFile(*this, fileName); };
  // With no current room the speed is 30, the same value as kDefaultRoomSpeed.
  hooks.roomSpeed = [this] { return currentRoom_ != nullptr ? currentRoom_->room.speed : 30; };
  // The loop calls this only when the speed was below 1, to store the raised value; with no
  // current room nothing is stored.
  hooks.setRoomSpeed = [this](std::int32_t speed) {
    if (currentRoom_ != nullptr) currentRoom_->room.speed = speed;
  };
  hooks.closeButton = [this] { CloseButton(); };

  hooks.rememberPreviousPositions = [this] {
    // Skipped when there are no instance lists.
    if (CInstanceLists* lists = Instances()) RememberPreviousPositions(*lists);
  };
  hooks.beginStep = [this] { BeginStep(); };
  hooks.timeLines = [this] { RunTimeLines(*this); };
  hooks.alarms = [this] { Alarms(); };
  hooks.keyboardEvents = [this] { KeyboardEvents(); };
  hooks.joystickEvents = [this] { JoystickEvents(); };
  hooks.mouseEvents = [this] { MouseEvents(); };
  hooks.normalStep = [this] { NormalStep(); };
  hooks.motionStep = [this] { MotionStep(); };
  hooks.collisions = [this] { HandleCollisions(*this); };
  hooks.boundaryEvents = [this] { BoundaryEvents(); };
  hooks.endStep = [this] { EndStep(); };
  hooks.purgeDestroyed = [this] { Purge(); };
  hooks.drawRoom = [this] { DrawRoom(); };
  hooks.scrollBackgrounds = [this] { ScrollBackgrounds(); };
  hooks.animate = [this] { Animate(); };
}

}  // namespace vrun
