// vrun prepares the actions of time lines and objects at start: a compile error ends the start
// with the fatal report and the step's own message; an action function that is not found is
// only reported.
#include <gtest/gtest.h>

#include "support/game_builder.h"
#include "support/run_program.h"

namespace vrun {
namespace {

// Writes the game to a temporary file and runs it headless for two frames.
test::ProgramResult RunGame(const GameData& game) {
  const std::string path = test::WriteTempFile("actions.vgame", test::BuildGameFile(game));
  return test::RunProgram(std::string(VRUN_BINARY) + " --headless --frames 2 " + test::Quote(path));
}

TEST(VrunActionStartup, CompileErrorsEndTheStartWithTheirPlace) {
  // The caret stands under position 5, where the operand is missing.
  const std::string compilerMessage =
      "Error in code at line 1:\n   x = ;\n      ^\nat position 5: Unexpected symbol in "
      "expression.\n";
  GameData objectFails = test::SmallGame();
  CObject object;
  object.EventSlot(kEventCreate, 0)->AddCodeAction("x = 1;");
  object.EventSlot(kEventStep, 1)->AddCodeAction("x = 2;");
  // This second action in the slot fails; the report calls the slot "Begin Step Event".
  object.EventSlot(kEventStep, 1)->AddCodeAction("x = ;");
  objectFails.objects.slots = {std::nullopt, ObjectTable::Slot{"obj_hero", object}};

  GameData timeLineFails = test::SmallGame();
  CTimeLine timeLine;
  timeLine.AddMoment(12).event.AddCodeAction("x = ;");
  timeLineFails.timeLines.slots = {TimeLineTable::Slot{"tl_a", timeLine}};
  // Only the time line error appears, so the objects' actions are never compiled.
  timeLineFails.objects = objectFails.objects;  // never reached

  const struct {
    GameData game;
    std::string expectedError;
  } cases[] = {
      {objectFails,
       "FATAL ERROR in\naction number 2\nof Begin Step Event\nfor object obj_hero:\n\n"
       "COMPILATION ERROR in code action\n" +
           compilerMessage + "Failed to compile the actions in the objects.\n"},
      {timeLineFails,
       "FATAL ERROR in\naction number 1\nat time step 12\nof time line tl_a:\n\n"
       "COMPILATION ERROR in code action\n" +
           compilerMessage + "Failed to compile the actions in the time lines.\n"},
  };
  for (const auto& c : cases) {
    const test::ProgramResult result = RunGame(c.game);
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.standardError, c.expectedError);
    // Nothing is printed, since the game never starts.
    EXPECT_EQ(result.standardOutput, "");
  }
}

TEST(VrunActionStartup, MissingActionFunctionIsReportedAndTheGameRuns) {
  GameData game = test::SmallGame();
  CObject object;
  CAction call;
  call.executionType = kExecuteFunction;
  call.functionName = "no_such_action";
  call.argumentCount = 1;
  call.argumentTexts[0] = "1 + 1";
  // The unknown action comes first; the known one after it still lets the game run.
  object.EventSlot(kEventDraw, 0)->actions = {call};
  CAction known = call;
  known.functionName = "show_debug_message";
  object.EventSlot(kEventDraw, 0)->actions.push_back(known);
  game.objects.slots = {ObjectTable::Slot{"obj_a", object}};
  const test::ProgramResult result = RunGame(game);
  EXPECT_EQ(result.exitStatus, 0) << result.standardError;
  // The missing function is the only thing on standard error, and the exit status is 0.
  EXPECT_EQ(result.standardError, "Failed to locate action function no_such_action\n");
}

}  // namespace
}  // namespace vrun
