// --input and --record as a user runs them: a bad input file stops the start with its message,
// and a recording of a scripted run holds the scripted events at their steps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/game_builder.h"
#include "support/run_program.h"

namespace vrun {
namespace {

using test::Quote;
using test::RunProgram;

std::string WriteText(const std::string& name, const std::string& text) {
  return test::WriteTempFile(name, Bytes(text.begin(), text.end()));
}

std::string ReadText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

test::ProgramResult RunHeadless(const std::string& game, const std::string& extra) {
  return RunProgram(std::string(VRUN_BINARY) + " --headless " + extra + " " + Quote(game));
}

TEST(VrunInput, BadInputOrRecordFileStopsTheStart) {
  const std::string game =
      test::WriteTempFile("input.vgame", test::BuildGameFile(test::SmallGame()));
  const std::string bad = WriteText("bad-input.txt", "1 keydown a\n2 foo\n");
  test::ProgramResult result = RunHeadless(game, "--frames 3 --input " + Quote(bad));
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.standardError, "input file line 2: unknown event 'foo'\n");

  result = RunHeadless(game, "--frames 3 --record /nonexistent/folder/record.txt");
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.standardError,
            "Cannot write the record file \"/nonexistent/folder/record.txt\".\n");
}

TEST(VrunInput, RecordingAScriptedRunGivesTheScriptBack) {
  const std::string game =
      test::WriteTempFile("input.vgame", test::BuildGameFile(test::SmallGame()));
  const std::string input = WriteText("input.txt",
                                      "# moves\n"
                                      "3 keyup a\n"
                                      "1 keydown a\n"
                                      "3 mousemove 5 6\n"
                                      "3 mousemove 5 6\n"
                                      "6 wheel up\n"
                                      "7 keydown b\n");
  const std::string record = WriteText("record.txt", "");
  test::ProgramResult result =
      RunHeadless(game, "--frames 5 --input " + Quote(input) + " --record " + Quote(record));
  EXPECT_EQ(result.exitStatus, 0) << result.standardError;
  // After the fifth step the loop handles input once more (for a sixth step that never runs);
  // the seventh step's event is never due.
  EXPECT_EQ(ReadText(record),
            "# input recorded by vrun; replay with --input\n"
            "1 keydown a\n"
            "3 keyup a\n"
            "3 mousemove 5 6\n"
            "6 wheel up\n");
}

}  // namespace
}  // namespace vrun
