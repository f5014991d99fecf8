// The saved-game fuzz target's game (see saved_game_world.h).
#include "saved_game_world.h"

#include <utility>

#include "app/prepare_actions_game.h"
#include "app/script_setup.h"

namespace vrun::fuzz {

namespace {

// Builds an object with one code action in its create event, slot 0.
CObject ObjectWithCreateCode(const char* code) {
  CObject object;
  object.EventSlot(kEventCreate, 0)->AddCodeAction(code);
  return object;
}

RRoomInstance Placed(std::int32_t object, double x, double y, std::int32_t id) {
  RRoomInstance placed;
  placed.objectIndex = object;
  placed.x = x;
  placed.y = y;
  placed.id = id;
  return placed;
}

}  // namespace

// Sets up the script engine, then builds the game and compiles its actions. The runtime starts
// room 0 only after the event lists are built. Returns null if the engine or a compile fails.
std::unique_ptr<CSavedGameWorld> MakeSavedGameWorld() {
  if (!SetUpScriptEngine()) return nullptr;
  auto world = std::make_unique<CSavedGameWorld>();
  GameData& game = world->game;
  game.gameId = 4242;
  // The walker's create code sets instance, array, built-in and global variables. The sleeper's
  // create code deactivates its own object, so a saved game holds both active and deactivated
  // instances.
  game.objects.slots = {
      ObjectTable::Slot{"obj_walker", ObjectWithCreateCode("hp = 5; name = 'walker'; grid[2] = "
                                                           "1.5; hspeed = 2; global.total = 7;")},
      ObjectTable::Slot{"obj_sleeper",
                        ObjectWithCreateCode("instance_deactivate_object(obj_sleeper)")}};
  CRoom first;
  first.caption = "First";
  first.persistent = true;
  // Instance ids run up to 100003, the value stored as the last instance id below.
  first.instances = {Placed(0, 10, 20, 100001), Placed(1, 30, 40, 100002)};
  CRoom second;
  second.instances = {Placed(0, 50, 60, 100003)};
  game.rooms.slots = {RoomTable::Slot{"rm_first", std::move(first)},
                      RoomTable::Slot{"rm_second", std::move(second)}};
  game.roomOrder = {0, 1};
  game.lastInstanceId = 100003;
  // The resource names are registered before compiling, so code such as the sleeper's can name
  // obj_sleeper.
  UseGameResourceNames(&game);
  if (!CompileObjectActions(game)) return nullptr;
  world->runtime = std::make_unique<CGameRuntime>(game, world->loop, world->input);
  world->runtime->BuildEventLists();
  // Starting room 0 creates its instances and runs their create code.
  world->runtime->RoomStart(0, true);
  return world;
}

}  // namespace vrun::fuzz
