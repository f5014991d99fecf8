// Preparing triggers: conditions compiled at start with the exact failure report, and trigger,
// resource names seen by compiled code.
#include "app/prepare_triggers.h"

#include <gtest/gtest.h>

#include "app/script_setup.h"
#include "script/runtime_errors.h"
#include "support/game_builder.h"
#include "support/run_program.h"

namespace vrun {
namespace {

// Keeps only the last report, its fatal flag, and how many reports were made.
struct Reported {
  std::string message;
  bool fatal = false;
  int count = 0;
};

TEST(PrepareTriggers, CompilesEachConditionAndStopsAtTheFirstFailure) {
  ASSERT_TRUE(SetUpScriptEngine());
  TriggerTable triggers;
  // Slot 1 is empty. Slot 2 fails, and slot 3 is never compiled because preparation stops at the
  // first failure, which keeps the count at 1.
  triggers.slots = {TriggerTable::Slot{"ok", {"ok", "return 1;", 0, "tr_ok"}}, std::nullopt,
                    TriggerTable::Slot{"Broken one", {"Broken one", "return 1 +;", 0, "tr_b"}},
                    TriggerTable::Slot{"never", {"never", "return (;", 0, "tr_n"}}};
  Reported reported;
  ScopedRuntimeErrorHandler capture([&](std::string_view message, bool fatal) {
    reported.message = message;
    reported.fatal = fatal;
    ++reported.count;
  });
  GameNameResolver names;
  CompiledTriggers compiled;
  EXPECT_FALSE(PrepareTriggers(triggers, names, names, compiled));

  // Compiling the same text alone gives the expected formatted error.
  CCode broken("return 1 +;", false);
  CompileError error;
  ASSERT_FALSE(broken.Compile(names, names, error));
  EXPECT_EQ(reported.count, 1);
  EXPECT_TRUE(reported.fatal);
  EXPECT_EQ(reported.message,
            "COMPILATION ERROR in condition of trigger Broken one\r" + broken.FormatError(error));

  // Keeps only slot 0 and the empty slot 1, so preparation now succeeds.
  triggers.slots.resize(2);
  ASSERT_TRUE(PrepareTriggers(triggers, names, names, compiled));
  ASSERT_NE(compiled.Condition(0), nullptr);
  EXPECT_TRUE(compiled.Condition(0)->IsCompiled());
  // An empty slot and out-of-range ids (2 and -1) all give nullptr.
  EXPECT_EQ(compiled.Condition(1), nullptr);
  EXPECT_EQ(compiled.Condition(2), nullptr);
  EXPECT_EQ(compiled.Condition(-1), nullptr);
}

TEST(PrepareTriggers, ResourceNamesResolveInLexerOrder) {
  ASSERT_TRUE(SetUpScriptEngine());
  GameData game;
  // Values are slot indices, with empty slots counted. "shared" is sound 2 and path 1 and gives 2.
  // "pth_a" is path 0 and room 3 and gives 0. "both" is object 2 and sprite 0 and gives 2.
  game.sounds.slots = {std::nullopt, SoundTable::Slot{"snd_a", CSound{}},
                       SoundTable::Slot{"shared", CSound{}}};
  game.paths.slots = {PathTable::Slot{"pth_a", CPath{}}, PathTable::Slot{"shared", CPath{}}};
  game.rooms.slots = {std::nullopt, std::nullopt, RoomTable::Slot{"rm_a", CRoom{}},
                      RoomTable::Slot{"pth_a", CRoom{}}};
  // A trigger resolves by its fourth field: "tr_a" gives slot 3. "rm_a" stays room 2 rather than
  // trigger 4.
  game.triggers.slots = {std::nullopt, std::nullopt, std::nullopt,
                         TriggerTable::Slot{"t", {"t", "", 0, "tr_a"}},
                         TriggerTable::Slot{"u", {"u", "", 0, "rm_a"}}};
  game.objects.slots = {std::nullopt, ObjectTable::Slot{"obj_a", CObject{}},
                        ObjectTable::Slot{"both", CObject{}}};
  game.sprites.slots = {SpriteTable::Slot{"both", CSprite{}},
                        SpriteTable::Slot{"spr_a", CSprite{}}};
  game.backgrounds.slots = {std::nullopt, BackgroundTable::Slot{"bg_a", CBackground{}}};
  game.fonts.slots = {std::nullopt, std::nullopt, FontTable::Slot{"fnt_a", CFont{}}};
  game.timeLines.slots = {TimeLineTable::Slot{"tl_a", CTimeLine{}},
                          TimeLineTable::Slot{"snd_a", CTimeLine{}}};
  UseGameResourceNames(&game);
  GameNameResolver names;
  struct Case {
    const char* name;
    double index;
  };
  const Case cases[] = {
      {"snd_a", 1}, {"shared", 2}, {"pth_a", 0}, {"rm_a", 2},  {"tr_a", 3}, {"obj_a", 1},
      {"both", 2},  {"spr_a", 1},  {"bg_a", 1},  {"fnt_a", 2}, {"tl_a", 0},
  };
  for (const Case& c : cases) {
    std::optional<RValue> value = names.FindConstant(c.name);
    ASSERT_TRUE(value.has_value()) << c.name;
    EXPECT_EQ(value->real, c.index) << c.name;
  }
  EXPECT_FALSE(names.FindConstant("nothing_here").has_value());
  // Without a game, no resource name resolves.
  UseGameResourceNames(nullptr);
  EXPECT_FALSE(names.FindConstant("tr_a").has_value());
}

// The failure ends the whole program with status 1 and both messages.
TEST(PrepareTriggers, FailureEndsTheStartWithItsMessage) {
  GameData game = test::SmallGame();
  game.triggers.slots = {TriggerTable::Slot{"bad", {"bad", "return (;", 0, "tr_bad"}}};
  std::string path = test::WriteTempFile("bad_trigger.vgame", test::BuildGameFile(game));
  test::ProgramResult result =
      test::RunProgram(std::string(VRUN_BINARY) + " --headless --frames 1 " + test::Quote(path));
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_NE(result.standardError.find("COMPILATION ERROR in condition of trigger bad"),
            std::string::npos)
      << result.standardError;
  EXPECT_NE(result.standardError.find("Failed to prepare triggers.\n"), std::string::npos)
      << result.standardError;
}

}  // namespace
}  // namespace vrun
