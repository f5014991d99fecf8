// vrun as a user runs it: a game that loads runs and ends, and every load failure prints its
// own message and ends with status 1.
#include <gtest/gtest.h>

#include "support/game_builder.h"
#include "support/run_program.h"

namespace vrun {
namespace {

using test::BuildGameFile;
using test::GameTweaks;
using test::Quote;
using test::RunProgram;
using test::SmallGame;

// Builds the command by plain concatenation: `extra` goes in unquoted between --headless and the
// quoted game path, so any path inside it must already be quoted by the caller.
test::ProgramResult RunHeadless(const std::string& path, const std::string& extra = "") {
  return RunProgram(std::string(VRUN_BINARY) + " --headless " + extra + " " + Quote(path));
}

// A three-frame headless run of the small game must exit with 0 and print nothing on standard
// error; on failure the error text is streamed into the test output.
TEST(VrunStartup, ValidGameRunsAndEnds) {
  std::string path = test::WriteTempFile("valid.vgame", BuildGameFile(SmallGame()));
  test::ProgramResult result = RunHeadless(path, "--frames 3");
  EXPECT_EQ(result.exitStatus, 0) << result.standardError;
  EXPECT_EQ(result.standardError, "");
}

TEST(VrunStartup, EveryLoadFailureShowsItsMessage) {
  GameData game = SmallGame();
  Bytes valid = BuildGameFile(game);
  // Keeps the first `size` bytes of the valid build, so each cut case loads a file that simply
  // ends early; `size` must not exceed valid.size().
  auto cut = [&](std::size_t size) {
    return Bytes(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(size));
  };
  // Each GameTweaks object changes one thing in an otherwise valid build: the header version, the
  // settings version, one section's version, one section's body, or where the magic value is
  // written.
  GameTweaks header;
  header.headerVersion = 700;
  GameTweaks settings;
  settings.settingsVersion = 700;
  GameTweaks extensions;
  extensions.sectionVersions[0] = 800;
  GameTweaks roomOrder;
  // Section 15's body is replaced by a lone integer 0, which the case below expects to be refused
  // as bad resource data.
  roomOrder.sectionBodies[15] = [](CStream& s) { s.WriteInteger(0); };
  GameTweaks offSlot;
  // The magic value is written 4 bytes past kFirstDataOffset, and the case expects the same
  // message as a file cut short before that offset.
  offSlot.magicOffset = kFirstDataOffset + 4;
  GameTweaks damagedBlock;
  // Section 5 gets a count of 1 and one sub-stream of four bytes; the case expects the loader to
  // report it as corrupted rather than as bad resource data.
  damagedBlock.sectionBodies[5] = [](CStream& s) {
    s.WriteInteger(1);
    s.WriteSubStream(Bytes{0x78, 0x9C, 0xFF, 0xFF});
  };

  // Several cases share these texts, and the extension case prints its own line first and then the
  // resource-data line.
  const std::string corrupted = "Failed to load the game data. File seems corrupted.\n";
  const std::string resourceData = "Error: Error in resource data.\n";
  struct Case {
    const char* what;
    Bytes file;
    std::string message;
  } cases[] = {
      {"wrong header version", BuildGameFile(game, header), "Error: Wrong version number.\n"},
      {"wrong settings version", BuildGameFile(game, settings), resourceData},
      {"wrong extension section version", BuildGameFile(game, extensions),
       "Error in loading extension packages.\n" + resourceData},
      {"room order count 0", BuildGameFile(game, roomOrder), resourceData},
      {"cut before the first slot", cut(kFirstDataOffset - 10), "Error: Not a valid game file.\n"},
      {"cut at the first slot", cut(kFirstDataOffset), corrupted},
      {"cut in the middle", cut((kFirstDataOffset + valid.size()) / 2), corrupted},
      {"magic off the slots", BuildGameFile(game, offSlot), "Error: Not a valid game file.\n"},
      {"damaged compressed block", BuildGameFile(game, damagedBlock), corrupted},
  };
  // Every case reuses one temporary file name and runs before the next case writes it; the label
  // streamed into each expectation names the failing case.
  for (const auto& c : cases) {
    std::string path = test::WriteTempFile("damaged.vgame", c.file);
    test::ProgramResult result = RunHeadless(path);
    EXPECT_EQ(result.exitStatus, 1) << c.what;
    EXPECT_EQ(result.standardError, c.message) << c.what;
  }

  // A path inside a folder that does not exist tests the read failure, which has a message of its
  // own and builds no bytes.
  test::ProgramResult missing = RunHeadless("/nonexistent/folder/missing.vgame");
  EXPECT_EQ(missing.exitStatus, 1);
  EXPECT_EQ(missing.standardError, "Error: Cannot read the game file.\n");
}

TEST(VrunStartup, LibraryInitCodeRunsAtGameStart) {
  GameData game = SmallGame();
  // The empty first entry must not stop the start; the second prints 2 + 2 as "init 4" to standard
  // output.
  game.libraryInitCode = {"", "show_debug_message(\"init \" + string(2 + 2))"};
  std::string path = test::WriteTempFile("init.vgame", BuildGameFile(game));
  test::ProgramResult result = RunHeadless(path, "--frames 2");
  EXPECT_EQ(result.exitStatus, 0) << result.standardError;
  EXPECT_EQ(result.standardOutput, "init 4\n");

  game.libraryInitCode = {"x = ;"};
  path = test::WriteTempFile("badinit.vgame", BuildGameFile(game));
  result = RunHeadless(path, "--frames 2");
  EXPECT_EQ(result.exitStatus, 1);
  // rfind with start position 0 only tests that standard error begins with these two lines, so the
  // rest of the compiler's message is free.
  EXPECT_EQ(result.standardError.rfind("COMPILATION ERROR in library initialization code\n"
                                       "Error in code at line 1:",
                                       0),
            0u)
      << result.standardError;
}

// Packs a script's raw resource as an integer 800 followed by the code string, with the stream's
// content as the bytes stored under `name`.
RawResource ScriptResource(const std::string& name, const std::string& code) {
  CStream stream;
  stream.WriteInteger(800);
  stream.WriteString(code);
  return RawResource{name, stream.Content()};
}

TEST(VrunStartup, ScriptsAndConstantsArePreparedBeforeTheGameStarts) {
  GameData game = SmallGame();
  // ANSWER is defined through BASE, so it is 42, and the init code's scr_show(100) prints 100 + 42
  // = 142. This only works if the script is compiled and the constants are defined before the
  // library init code runs; the nullopt slot shows that an empty script slot is accepted.
  game.constants = {{"BASE", "40"}, {"ANSWER", "BASE + 2"}};
  game.scripts.slots = {ScriptResource("scr_show", "show_debug_message(argument0 + ANSWER);"),
                        std::nullopt};
  game.libraryInitCode = {"scr_show(100);"};
  std::string path = test::WriteTempFile("scripts.vgame", BuildGameFile(game));
  test::ProgramResult result = RunHeadless(path, "--frames 2");
  EXPECT_EQ(result.exitStatus, 0) << result.standardError;
  EXPECT_EQ(result.standardOutput, "142\n");

  // Each failure must end the start with 1 and print nothing on standard output; the constant
  // messages keep two spaces before "is not valid".
  const struct {
    std::vector<CConstantDef> constants;
    std::string scriptCode;
    std::string expectedError;
  } failures[] = {
      {{{"BASE", "40"}, {"2x", "1"}},
       "",
       "Constant name 2x  is not valid.\nFailed to define the constants.\n"},
      {{{"BAD", "1 +"}},
       "",
       "Value for constant BAD  is not valid.\nFailed to define the constants.\n"},
      {{},
       "x = ;",
       "COMPILATION ERROR in Script: scr_show\nError in code at line 1:\n   x = ;\n      ^\n"
       "at position 5: Unexpected symbol in expression.\nFailed to compile the scripts.\n"},
  };
  for (const auto& failure : failures) {
    game.constants = failure.constants;
    // Only one script slot is kept, and its empty code in the first two cases is not reported, so
    // those runs fail on the constants alone.
    game.scripts.slots = {ScriptResource("scr_show", failure.scriptCode)};
    path = test::WriteTempFile("badscripts.vgame", BuildGameFile(game));
    result = RunHeadless(path, "--frames 2");
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.standardError, failure.expectedError);
    EXPECT_EQ(result.standardOutput, "");
  }
}

// Command-line errors end with 2 rather than the load failures' 1: an unknown option, a frame
// count that is not a number, and a --screenshot value without the step:file form used in the
// screenshot tests.
TEST(VrunStartup, WrongCommandLineExitsWithTwo) {
  EXPECT_EQ(RunProgram(std::string(VRUN_BINARY) + " --no-such-option").exitStatus, 2);
  EXPECT_EQ(RunProgram(std::string(VRUN_BINARY) + " --frames x game").exitStatus, 2);
  EXPECT_EQ(RunProgram(std::string(VRUN_BINARY) + " --screenshot 5 game").exitStatus, 2);
}

}  // namespace
}  // namespace vrun
