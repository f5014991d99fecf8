// A running game for tests, built in code: objects with code actions in their events, rooms in
// the room order, and a CGameRuntime over them that is the RunningGame() while the fixture
// lives. Built-in functions are called the way game code calls them, by running code.
//
// Use:
//   GameFixture f;
//   const auto parent = f.AddObject("obj_parent");
//   const auto child = f.AddObject("obj_child", parent);
//   f.AddCode(parent, kEventCreate, 0, "log += 'p'");
//   f.AddRoom("room_a");
//   f.Start();                      // prepares every action, enters the first room
//   f.Run("instance_create(0, 0, obj_child)");
//
// The script engine's tables are filled once per test program (SetUpScriptEngine); code is
// compiled with the game's names (objects, rooms, ... as constants). Actions are prepared at
// Start, so an event's code may name objects added after it. Errors reported while the fixture
// lives are collected in `errors` (fatal ones also in `fatalErrors`) instead of being shown.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/prepare_actions_game.h"
#include "app/script_setup.h"
#include "resources/game_data.h"
#include "runtime/game_runtime.h"
#include "script/compiled_code.h"
#include "script/globals.h"
#include "script/runtime_errors.h"

namespace vrun::testing {

class GameFixture {
 public:
  GameFixture()
      : capture_([this](std::string_view message, bool fatal) {
          errors.emplace_back(message);
          if (fatal) fatalErrors.emplace_back(message);
        }) {
    EXPECT_TRUE(SetUpScriptEngine());
    ResetGlobals();
    UseGameResourceNames(&game);
  }
  ~GameFixture() {
    runtime.reset();
    UseGameResourceNames(nullptr);
  }
  GameFixture(const GameFixture&) = delete;
  GameFixture& operator=(const GameFixture&) = delete;

  // A sprite of `frames` square images of `size` pixels with the given box and origin.
  std::int32_t AddSprite(std::string name, int frames, int size, RBox box, std::int32_t xOrigin,
                         std::int32_t yOrigin) {
    CSprite sprite;
    for (int i = 0; i < frames; ++i)
      sprite.frames.push_back(*TBitmap32::Create(size, size));
    sprite.boundingBox = box;
    sprite.xOrigin = xOrigin;
    sprite.yOrigin = yOrigin;
    return Named(game.sprites, std::move(name), std::move(sprite));
  }

  // A sprite of one opaque `width` x `height` image with its precise mask, origin (ox, oy).
  std::int32_t AddSolidSprite(std::string name, int width, int height, std::int32_t ox = 0,
                              std::int32_t oy = 0) {
    CSprite sprite;
    TBitmap32 image = *TBitmap32::Create(width, height);
    image.Fill(Bgra{255, 255, 255, 255});
    sprite.frames.push_back(std::move(image));
    sprite.xOrigin = ox;
    sprite.yOrigin = oy;
    sprite.RebuildMasks(false, MaskSettings{});
    return Named(game.sprites, std::move(name), std::move(sprite));
  }

  std::int32_t AddObject(std::string name, std::int32_t parent = -1, std::int32_t sprite = -1) {
    CObject object;
    object.parent = parent;
    object.sprite = sprite;
    return Named(game.objects, std::move(name), std::move(object));
  }
  CObject& Object(std::int32_t index) { return *game.objects.Get(index); }

  // Appends a code action to the object's event; it is compiled at Start.
  void AddCode(std::int32_t object, std::int32_t type, std::int32_t number, std::string code) {
    Object(object).EventSlot(type, number)->AddCodeAction(std::move(code));
  }

  // A room (640 x 480 unless `room` says otherwise) appended to the room order.
  std::int32_t AddRoom(std::string name, CRoom room = {}) {
    const std::int32_t index = Named(game.rooms, std::move(name), std::move(room));
    game.roomOrder.push_back(index);
    return index;
  }

  // Prepares every action, makes the running game and enters `room` (the first of the order
  // by default) as the game's first room.
  CGameRuntime& Start(std::int32_t room = -1) {
    EXPECT_TRUE(CompileObjectActions(game)) << (errors.empty() ? "" : errors.back());
    runtime = std::make_unique<CGameRuntime>(game, loop, input);
    runtime->compileProgram = [](const std::string& text, std::string& error) {
      return Compile(text, error);
    };
    runtime->BuildEventLists();
    if (room < 0 && !game.roomOrder.empty()) room = game.roomOrder.front();
    runtime->RoomStart(room, true);
    return *runtime;
  }

  // Runs `code` as a program with `self` as self and other (none: an instance of no room); its
  // result is the value of its `return`.
  RValue Run(const std::string& code, CInstance* self = nullptr) {
    std::string error;
    std::unique_ptr<CCode> compiled = Compile(code, error);
    EXPECT_TRUE(compiled) << error;
    RValue result;
    if (!compiled || !runtime) return result;
    if (self == nullptr) {
      CInstance outside(runtime->Tables(), 0, 0, 0, 0);
      runtime->RunCode(&outside, &outside, *compiled, result);
    } else {
      runtime->RunCode(self, self, *compiled, result);
    }
    return result;
  }
  double Real(const std::string& code, CInstance* self = nullptr) { return Run(code, self).real; }

  CInstanceLists& Lists() { return *runtime->Instances(); }
  // The live instance with this id, or none.
  CInstance* Find(double id) { return Lists().FindById(static_cast<std::int32_t>(id)); }
  // The ids of the instance list in order, destroyed ones included.
  std::vector<std::int32_t> Ids() {
    std::vector<std::int32_t> ids;
    for (std::size_t i = 0; i < Lists().Count(); ++i)
      ids.push_back(Lists().At(i)->id());
    return ids;
  }
  std::vector<std::int32_t> InactiveIds() {
    std::vector<std::int32_t> ids;
    for (std::size_t i = 0; i < Lists().InactiveCount(); ++i)
      ids.push_back(Lists().InactiveAt(i)->id());
    return ids;
  }
  // A global variable's value as text or real, as game code left it.
  std::string GlobalText(const std::string& name) {
    return Run("return global." + name).text.Str();
  }

  GameData game;
  CLoopState loop;
  CInputState input;
  std::unique_ptr<CGameRuntime> runtime;
  std::vector<std::string> errors;
  std::vector<std::string> fatalErrors;

 private:
  template <typename Table, typename Resource>
  static std::int32_t Named(Table& table, std::string name, Resource resource) {
    const std::int32_t index = table.Add("", std::move(resource));
    table.slots[static_cast<std::size_t>(index)]->name = std::move(name);
    return index;
  }

  static std::unique_ptr<CCode> Compile(const std::string& text, std::string& error) {
    GameNameResolver names;
    auto code = std::make_unique<CCode>(text, false);
    CompileError failure;
    if (!code->Compile(names, names, failure)) {
      error = code->FormatError(failure);
      return nullptr;
    }
    return code;
  }

  ScopedRuntimeErrorHandler capture_;
};

}  // namespace vrun::testing
