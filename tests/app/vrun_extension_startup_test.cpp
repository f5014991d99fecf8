// Extension packages in a whole game: script-file functions called from game code, package
// constants, initialization and finalization at game start and end, and the messages that end
// the start when a package cannot be prepared.
#include <gtest/gtest.h>

#include "support/game_builder.h"
#include "support/run_program.h"

namespace vrun {
namespace {

test::ProgramResult RunGame(const GameData& game, const std::string& fileName) {
  std::string path = test::WriteTempFile(fileName, test::BuildGameFile(game));
  return test::RunProgram(std::string(VRUN_BINARY) + " --headless --frames 2 " + test::Quote(path));
}

RawResource ScriptResource(const std::string& name, const std::string& code) {
  CStream stream;
  stream.WriteInteger(800);
  stream.WriteString(code);
  return RawResource{name, stream.Content()};
}

CExtensionFunction Function(std::string name, std::string externalName, std::int32_t id,
                            std::int32_t count) {
  CExtensionFunction function;
  function.name = std::move(name);
  function.externalName = std::move(externalName);
  function.id = id;
  function.argumentCount = count;
  return function;
}

// A game whose package has a script file with three sections, a constant, and
// initialization and finalization functions; the library code calls into the package.
GameData GameWithPackage(std::string_view scriptFile) {
  GameData game = test::SmallGame();
  CExtensionFile file;
  file.fileName = "helpers.txt";
  file.kind = 2;
  file.contents.assign(scriptFile.begin(), scriptFile.end());
  file.initFunction = "ext_start";
  file.finalFunction = "ext_stop";
  file.functions = {Function("ext_scale", "scale_section", 3, 1),
                    Function("ext_start", "ext_start", 0, 0), Function(" ext_stop ", "  ", 7, 0)};
  file.constants = {{"EXT_FACTOR", "3"}};
  CExtensionFile action;  // an action library entry: no data of its own
  action.fileName = "actions";
  action.kind = 3;
  CExtensionPackage package;
  package.name = "Helpers";
  package.folderName = "helpers";
  package.files = {action, file};
  package.seed = 4242;
  game.extensions = {package};
  game.scripts.slots = {ScriptResource("scr_call", "return ext_scale(argument0) + 1;")};
  game.libraryInitCode = {"show_debug_message(string(scr_call(10)));"};
  return game;
}

constexpr std::string_view kScriptFile =
    "// notes before the first section\r\nnot code at all (\r\n"
    "#define   scale_section  \r\n"
    "return argument0 * EXT_FACTOR + scr_offset();\r\n"
    "#define ext_start\r\nshow_debug_message(\"start \" + string(ext_scale(2)));\r\n"
    "#define ext_stop\r\nshow_debug_message(\"stop\");\r\n";

TEST(VrunExtensionStartup, ScriptFunctionsRunFromGameCodeAndAtStartAndEnd) {
  GameData game = GameWithPackage(kScriptFile);
  game.scripts.slots.push_back(ScriptResource("scr_offset", "return 100;"));
  test::ProgramResult result = RunGame(game, "extension.vgame");
  EXPECT_EQ(result.exitStatus, 0) << result.standardError;
  EXPECT_EQ(result.standardError, "");
  // Library code runs before the packages' initialization; finalization at the end.
  EXPECT_EQ(result.standardOutput, "131\nstart 106\nstop\n");
}

TEST(VrunExtensionStartup, PreparationFailuresEndTheStart) {
  GameData game = GameWithPackage(
      "#define scale_section\r\nreturn argument0 * ;\r\n#define ext_start\r\n#define ext_stop\r\n");
  test::ProgramResult result = RunGame(game, "badextension.vgame");
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.standardError,
            "COMPILATION ERROR in extension package Helpers\n"
            "Error in code at line 1:\n"
            "   return argument0 * ;\n"
            "                     ^\n"
            "at position 20: Unexpected symbol in expression.\n"
            "Failed to prepare extension packages.\n");
  EXPECT_EQ(result.standardOutput, "");

  game = GameWithPackage(kScriptFile);
  game.scripts.slots.push_back(ScriptResource("scr_offset", "return 0;"));
  game.extensions[0].files[1].initFunction = "ext_missing";
  result = RunGame(game, "noinit.vgame");
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.standardError, "Could not locate initialization function ext_missing\n");
  EXPECT_EQ(result.standardOutput, "31\nstop\n");  // the game still ends through its end
}

}  // namespace
}  // namespace vrun
