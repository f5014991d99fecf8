// vrun --eval as a user runs it: the program's debug messages on standard output, errors on
// standard error, and the exit status.
#include <gtest/gtest.h>

#include "support/game_builder.h"
#include "support/run_program.h"

namespace vrun {
namespace {

test::ProgramResult Eval(const std::string& name, const std::string& code) {
  std::string path = test::WriteTempFile(name, Bytes(code.begin(), code.end()));
  return test::RunProgram(std::string(VRUN_BINARY) + " --eval " + test::Quote(path));
}

TEST(VrunEval, RunsTheProgramAndPrintsDebugMessages) {
  test::ProgramResult result =
      Eval("ok.txt",
           "x = 3;\r\n"
           "y = x * 2 + 0.5;\r\n"
           "show_debug_message(y)\r\n"
           "show_debug_message(\"sum \" + string(x + y))\r\n"
           "repeat (3) { show_debug_message(string_repeat(\"ab\", 2)) }\r\n");
  EXPECT_EQ(result.exitStatus, 0) << result.standardError;
  EXPECT_EQ(result.standardOutput, "6.50\nsum 9.50\nabab\nabab\nabab\n");
  EXPECT_EQ(result.standardError, "");
}

TEST(VrunEval, RunTimeErrorsAreShownAndEndOnlyTheCode) {
  test::ProgramResult result = Eval("runtime.txt",
                                    "show_debug_message(\"before\")\r\n"
                                    "z = 1 / (argument0 - 0);\r\n"
                                    "show_debug_message(\"after\")\r\n");
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.standardOutput, "before\n");
  EXPECT_NE(result.standardError.find("Division by 0."), std::string::npos);
}

TEST(VrunEval, CompileErrorsExitWithOne) {
  test::ProgramResult result = Eval("bad.txt", "x = 1;\r\ny = ;");
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.standardOutput, "");
  EXPECT_EQ(result.standardError.rfind("Error in code at line 2:\n", 0), 0u)
      << result.standardError;
  EXPECT_NE(result.standardError.find("at position 6: Unexpected symbol in expression.\n"),
            std::string::npos);

  // A file with bare LF line ends reads as CR LF: the line is quoted alone, the caret under
  // the faulty operand.
  test::ProgramResult bareLf = Eval("lf.txt", "x = 1;\ns = \"a\";\nz = s + 1;\n");
  EXPECT_EQ(bareLf.exitStatus, 0);
  EXPECT_NE(bareLf.standardError.find("Error in code at line 3:\n"
                                      "   z = s + 1;\n"
                                      "           ^\n"
                                      "at position 10: Wrong type of arguments to +.\n"),
            std::string::npos)
      << bareLf.standardError;

  test::ProgramResult missing =
      test::RunProgram(std::string(VRUN_BINARY) + " --eval /nonexistent/code.txt");
  EXPECT_EQ(missing.exitStatus, 1);
}

// A long flat chain of operators nests its tree as deep as parentheses would: past the bound
// it is the same compile error, below it the program runs.
TEST(VrunEval, LongOperatorChainsAreBounded) {
  std::string longChain = "y = 1;\r\nx = y";
  for (int i = 1; i < 50000; ++i)
    longChain += "+y";
  test::ProgramResult tooLong = Eval("chain-long.txt", longChain + ";\r\nshow_debug_message(x)");
  EXPECT_EQ(tooLong.exitStatus, 1);
  EXPECT_EQ(tooLong.standardOutput, "");
  EXPECT_NE(tooLong.standardError.find("Code is nested too deeply."), std::string::npos)
      << tooLong.standardError;

  std::string chain = "y = 1;\r\nx = y";
  for (int i = 1; i < 400; ++i)
    chain += "+y";
  test::ProgramResult result = Eval("chain.txt", chain + ";\r\nshow_debug_message(x)");
  EXPECT_EQ(result.exitStatus, 0) << result.standardError;
  EXPECT_EQ(result.standardOutput, "400\n");
}

// The code runs on the temporary instance games run their library initialization code on:
// its built-in variables behave as an instance's do, and the game's own as in a game.
TEST(VrunEval, CodeRunsOnAnInstanceWithBuiltInVariables) {
  test::ProgramResult result =
      Eval("builtins.txt",
           "show_debug_message(string(id) + ' ' + string(object_index) + ' ' + string(x) + ','"
           " + string(y))\r\n"
           "visible = 0.5; show_debug_message(visible)\r\n"
           "hspeed = 3; vspeed = -3; show_debug_message(direction)\r\n"
           "score = 5; score += 1; show_debug_message(score)\r\n"
           "with (all) show_debug_message('in a room list')\r\n");
  EXPECT_EQ(result.exitStatus, 0) << result.standardError;
  EXPECT_EQ(result.standardOutput, "0 0 0,0\n0\n45\n6\n");
  EXPECT_EQ(result.standardError, "");
}

}  // namespace
}  // namespace vrun
