// Objects and time lines in the project folder: readable JSON with code in text files, a
// hand-written folder that builds into a game which loads, exact round trips, `vpack info`,
// and the messages for files that cannot be read.
#include <gtest/gtest.h>

#include "tools/vpack_test_support.h"
#include "vpack/commands.h"
#include "vpack/project.h"

namespace vrun::test {
namespace {

// Tests how vpack writes objects and time lines into a project folder and reads them back.
// GameWithObjects passes the fixtures through AsLoaded, so the expected game is exactly what a
// game file can hold. The tests unpack it and check the code and JSON files on disk, and build a
// hand-written folder with the vpack program, then load it and inspect it. Broken object files are
// fed to ReadProject, which must throw a ProjectError that names the file and member at fault.
// Each test works in its own ScratchFolder.
GameData GameWithObjects() {
  GameData game;
  // An empty roomOrder is refused by the reader, so one room index is given.
  game.roomOrder = {0};
  game.objects = FixtureObjects();
  game.timeLines = FixtureTimeLines();
  return AsLoaded(game);
}

TEST(VpackObjects, CodeIsTextBesideReadableJson) {
  ScratchFolder scratch;
  const GameData game = GameWithObjects();
  WriteProject(game, scratch / "p");
  const fs::path objects = scratch / "p" / "objects";
  // The name is made of the object index and name, the event type and number, and the action's
  // position. The fixture's 8-bit byte comes back as its two-byte UTF-8 form.
  EXPECT_EQ(ReadText(objects / "0-obj_player.keyboard-37.0.txt"), "x -= 4;\r\n// caf\xC3\xA9");
  // The second action's file carries .code before .txt and the first does not; the test pins both
  // names.
  EXPECT_EQ(ReadText(objects / "0-obj_player.keyboard-37.1.code.txt"),
            "repeat (argument0)\r\n{\n  x += 1;\r\n}");
  // An empty code action still gets a file, which is empty.
  EXPECT_EQ(ReadText(objects / "0-obj_player.collision-1.0.txt"), "");
  const std::string player = ReadText(objects / "0-obj_player.json");
  // The JSON uses words for the event type, action kind, execution and applies-to, and it holds
  // argument text in UTF-8.
  for (const char* expected :
       {"\"type\": \"keyboard\"", "\"number\": 37", "\"file\": \"0-obj_player.keyboard-37.0.txt\"",
        "\"kind\": \"repeat\"", "\"execution\": \"function\"", "\"appliesTo\": \"other\"",
        "\"function\": \"action_set_motion\"", "\"'caf\xC3\xA9'\""}) {
    EXPECT_NE(player.find(expected), std::string::npos) << expected;
  }
  EXPECT_NE(ReadText(objects / "2-obj%2Fparent.json").find("\"lastEventType\": -1"),
            std::string::npos);
  // Moments are named by stored position, so moment-0 is the first stored moment, at step 20, not
  // the lowest step.
  EXPECT_EQ(ReadText(scratch / "p" / "time-lines" / "1-tl_intro.moment-0.0.txt"),
            "show_debug_message(\"twenty\")\r\n");
  // Reading back must give the whole game, empty slots and repeated names included.
  EXPECT_EQ(ReadProject(scratch / "p"), game);
}

TEST(VpackObjects, HandWrittenFolderBuildsAGameThatLoadsAndRoundTrips) {
  ScratchFolder scratch;
  const fs::path root = scratch / "game";
  WriteText(root / "game.json", R"({"roomOrder": [0]})");
  // The null entry keeps slot 1 empty, so obj_ball is object 2 and Exists(1) is false after
  // loading.
  WriteText(root / "objects" / "index.json",
            R"([{"name": "obj_wall", "file": "wall.json"},
                null,
                {"name": "obj_ball", "file": "ball.json"}])");
  WriteText(root / "objects" / "wall.json", R"({"solid": true})");
  // parent 0 points at obj_wall. A code argument is a {"file": ...} naming a text file beside the
  // JSON, while plain arguments are strings.
  WriteText(root / "objects" / "ball.json", R"({
    "sprite": 3, "parent": 0,
    "events": [
      {"type": "create", "actions": [{"kind": "code", "execution": "code",
                                      "arguments": [{"file": "ball-create.txt"}]}]},
      {"type": "collision", "number": 0, "actions": [
        {"execution": "function", "function": "action_bounce", "argumentCount": 2,
         "argumentKinds": [0, 0], "arguments": ["0", "1"]}]}
    ]})");
  WriteText(root / "objects" / "ball-create.txt", "speed = 4;\nhits = 0;\n");
  WriteText(root / "time-lines" / "index.json", R"([{"name": "tl_spawn", "file": "s.json"}])");
  WriteText(root / "time-lines" / "s.json",
            R"({"moments": [{"step": 0}, {"step": 60, "actions": [{"kind": "exit"}]}]})");

  // The build runs the vpack binary as a separate program, so the command line is covered as well
  // as the library.
  RunResult build =
      RunProgram(VPACK_BINARY,
                 "build " + Quote(root.string()) + " -o " + Quote((scratch / "g.vgame").string()),
                 scratch.path());
  ASSERT_EQ(build.status, 0) << build.err;
  GameData loaded;
  ASSERT_EQ(LoadGameFile((scratch / "g.vgame").string(), loaded), LoadFailure::None);
  // The count includes the empty slot: three entries, of which index 1 does not exist.
  ASSERT_EQ(loaded.objects.Count(), 3);
  EXPECT_FALSE(loaded.objects.Exists(1));
  const CObject& ball = *loaded.objects.Get(2);
  EXPECT_EQ(loaded.objects.Name(2), "obj_ball");
  EXPECT_EQ(ball.sprite, 3);
  EXPECT_TRUE(loaded.objects.Get(0)->solid);
  ASSERT_NE(ball.OwnEvent(kEventCreate, 0), nullptr);
  EXPECT_EQ(ball.OwnEvent(kEventCreate, 0)->actions[0].argumentTexts[0], "speed = 4;\nhits = 0;\n");
  EXPECT_EQ(ball.OwnEvent(kEventCollision, 0)->actions[0].functionName, "action_bounce");
  EXPECT_EQ(FindEvent(loaded.objects, 2, kEventCollision, 0).objectIndex, 2);
  const CTimeLine& spawn = *loaded.timeLines.Get(0);
  // The step-0 moment counts even though it has no actions; StepAt(1) is the second stored moment.
  EXPECT_EQ(spawn.Count(), 2);
  EXPECT_EQ(spawn.StepAt(1), 60);
  EXPECT_EQ(spawn.EventAt(1)->actions[0].kind, kActionExit);

  std::ostringstream out;
  std::ostringstream err;
  ASSERT_EQ(RunInfo(scratch / "g.vgame", out, err), 0) << err.str();
  // tl_spawn has 2 moments and 1 action, the exit at step 60. obj_ball has 2 events with one
  // action each, giving 2 actions.
  for (const char* line :
       {"time-lines = 1\n", "time-lines 0 = \"tl_spawn\" (2 moments, 1 actions)\n", "objects = 3\n",
        "objects 1 = <empty>\n",
        "objects 2 = \"obj_ball\" (sprite 3, parent 0, depth 0, 2 events, 2 actions)\n"}) {
    EXPECT_NE(out.str().find(line), std::string::npos) << line << out.str();
  }

  // Unpacking the loaded game and reading it again must give it unchanged.
  WriteProject(loaded, scratch / "unpacked");
  EXPECT_EQ(ReadProject(scratch / "unpacked"), loaded);
}

TEST(VpackObjects, BadFilesAreNamedWithTheMemberAtFault) {
  // Each case pairs an object file with a piece of the expected message, and only that piece is
  // matched.
  const struct {
    const char* object;
    const char* message;
  } cases[] = {
      {R"({"events": [{"type": "jump"}]})", "objects/o.json: events[0].type"},
      {R"({"events": [{"type": "step"}, {"type": "step", "number": 0}]})",
       "objects/o.json: events[1].number: this event is given twice"},
      {R"({"events": [{"type": "alarm", "number": -2}]})", "events[0].number: may not be negative"},
      {R"({"lastEventType": 2, "events": [{"type": "draw"}]})", "events[0].type"},
      {R"({"events": [{"type": "draw", "actions": [{"arguments": [{"file": "../x.txt"}]}]}]})",
       "events[0].actions[0].arguments[0].file: expected the name of a file in the same folder"},
      {R"({"events": [{"type": "draw", "actions": [{"argumentKinds": [0,0,0,0,0,0,0,0,0]}]}]})",
       "events[0].actions[0].argumentKinds: expected a list of at most 8 entries"},
      {R"({"events": [{"type": "draw", "actions": [{"argumentCount": 9}]}]})",
       "events[0].actions[0].argumentCount: expected a number from 0 to 8"},
      {R"({"events": [{"type": "draw", "actions": [{"colour": 1}]}]})", "colour"},
  };
  for (const auto& c : cases) {
    ScratchFolder scratch;
    WriteText(scratch / "p" / "game.json", R"({"roomOrder": [0]})");
    WriteText(scratch / "p" / "objects" / "index.json", R"([{"name": "o", "file": "o.json"}])");
    WriteText(scratch / "p" / "objects" / "o.json", c.object);
    // x.txt exists just outside the project folder, so the ../x.txt case is refused for its path,
    // not for a missing file.
    WriteText(scratch / "x.txt", "outside");
    try {
      ReadProject(scratch / "p");
      ADD_FAILURE() << "read: " << c.object;
    } catch (const ProjectError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
          << error.what() << "\nexpected: " << c.message;
    }
  }
}

TEST(VpackObjects, ParentLoopIsRefusedWhenBuilding) {
  ScratchFolder scratch;
  WriteText(scratch / "p" / "game.json", R"({"roomOrder": [0]})");
  // Index entries may leave out the name. The parents form the loop 0 to 1 to 0.
  WriteText(scratch / "p" / "objects" / "index.json",
            R"([{"file": "a.json"}, {"file": "b.json"}])");
  WriteText(scratch / "p" / "objects" / "a.json", R"({"parent": 1})");
  WriteText(scratch / "p" / "objects" / "b.json", R"({"parent": 0})");
  try {
    ReadProject(scratch / "p");
    ADD_FAILURE() << "a loop of parents was read";
  } catch (const ProjectError& error) {
    // The loop message names only the section, not a file.
    EXPECT_STREQ(error.what(), "objects: the parents of some objects form a loop");
  }
}

}  // namespace
}  // namespace vrun::test
