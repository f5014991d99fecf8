// The programs given a folder or a FIFO where they read a file: each refuses it with a clear
// message and ends. Every run is killed after some seconds, so that a reader that blocks on a
// FIFO fails the test instead of holding it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <random>
#include <string>

#include "support/game_builder.h"
#include "tools/vpack_test_support.h"

namespace vrun {
namespace {

namespace fs = std::filesystem;
using test::Quote;
using test::ScratchFolder;

// The command is wrapped with timeout so that a program blocked opening a FIFO is killed after 30
// seconds instead of hanging the test.
constexpr const char* kKillAfter = "timeout -s KILL 30 ";

// The program path is quoted. The arguments must already be quoted by the caller.
test::ProgramResult RunKilled(const char* program, const std::string& arguments) {
  return test::RunProgram(std::string(kKillAfter) + Quote(program) + " " + arguments);
}

class OutsideFiles : public ::testing::Test {
 protected:
  // The fixture creates a real subfolder and a FIFO with no writer. A reader that opens the FIFO
  // would block until the timeout kills it.
  void SetUp() override {
    fs::create_directories(scratch_ / "folder");
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
  }
  std::string Path(const std::string& name) const { return (scratch_ / name).string(); }

  ScratchFolder scratch_;
};

TEST_F(OutsideFiles, TheRunnerRefusesAFolderOrAFifo) {
  for (const char* name : {"folder", "fifo"}) {
    const test::ProgramResult game =
        RunKilled(VRUN_BINARY, "--headless --frames 2 " + Quote(Path(name)));
    // Both kinds are refused with exit status 1 and the same exact message.
    EXPECT_EQ(game.exitStatus, 1) << name;
    EXPECT_EQ(game.standardError, "Error: Cannot read the game file.\n") << name;

    // In --eval mode the message names the path itself.
    const test::ProgramResult eval = RunKilled(VRUN_BINARY, "--eval " + Quote(Path(name)));
    EXPECT_EQ(eval.exitStatus, 1) << name;
    EXPECT_EQ(eval.standardError, "Cannot read the file " + Path(name) + ".\n") << name;
  }
  // A valid game file makes the FIFO given as the input file the only fault. That is why only a
  // nonzero status and the message are checked.
  const std::string valid =
      test::WriteTempFile("outside.vgame", test::BuildGameFile(test::SmallGame()));
  const test::ProgramResult input = RunKilled(
      VRUN_BINARY, "--headless --frames 2 --input " + Quote(Path("fifo")) + " " + Quote(valid));
  EXPECT_NE(input.exitStatus, 0);
  EXPECT_NE(input.standardError.find("Cannot read the input file \"" + Path("fifo") + "\"."),
            std::string::npos)
      << input.standardError;
}

TEST_F(OutsideFiles, ThePackerRefusesAFolderOrAFifo) {
  for (const char* name : {"folder", "fifo"}) {
    const test::ProgramResult info = RunKilled(VPACK_BINARY, "info " + Quote(Path(name)));
    EXPECT_EQ(info.exitStatus, 1) << name;
    EXPECT_EQ(info.standardError, "Error: Cannot read the game file.\n") << name;
    const test::ProgramResult unpack =
        RunKilled(VPACK_BINARY, "unpack " + Quote(Path(name)) + " " + Quote(Path("out")));
    EXPECT_EQ(unpack.exitStatus, 1) << name;
    EXPECT_EQ(unpack.standardError, "Error: Cannot read the game file.\n") << name;
  }

  // A project with a code file that is a FIFO, then a folder.
  std::mt19937 random(5);
  // The seeded generator makes the saved file the same on every run.
  ASSERT_TRUE(SaveGameFile(Path("g.vgame"), test::AsLoaded(test::FullGame()), random));
  ASSERT_EQ(
      RunKilled(VPACK_BINARY, "unpack " + Quote(Path("g.vgame")) + " " + Quote(Path("project")))
          .exitStatus,
      0);
  std::string code;
  for (const auto& entry : fs::recursive_directory_iterator(Path("project"))) {
    // Whichever .txt file the iteration reaches last is used. Any code file serves.
    if (entry.path().extension() == ".txt") code = entry.path().string();
  }
  ASSERT_FALSE(code.empty());
  for (const bool fifo : {true, false}) {
    // The old entry is removed first, because mkfifo and create_directory need the name free. The
    // FIFO round runs before the folder round.
    fs::remove(code);
    if (fifo) {
      ASSERT_EQ(::mkfifo(code.c_str(), 0600), 0);
    } else {
      fs::create_directory(code);
    }
    const test::ProgramResult build = RunKilled(
        VPACK_BINARY, "build " + Quote(Path("project")) + " -o " + Quote(Path("out.vgame")));
    EXPECT_EQ(build.exitStatus, 1) << fifo;
    // The build names the exact offending path and stops with status 1.
    EXPECT_NE(build.standardError.find("cannot read " + code + ": not a regular file"),
              std::string::npos)
        << build.standardError;
  }
}

}  // namespace
}  // namespace vrun
