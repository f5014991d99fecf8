// Whole games: every folder under tests/games/ is a project that vpack packs and vrun runs
// headless; what vrun prints must match the folder's expected files exactly.
//
// A folder holds the project (game.json and the rest), or names a project elsewhere in the
// source tree in project.txt (its first line, relative to the source folder), and:
//   options.txt          vrun's options besides --headless and the game (e.g. --frames 5)
//   input.txt            optional; passed as --input
//   expected.txt         standard output
//   expected-errors.txt  optional; standard error (without it, nothing may be printed there)
//   expected-pack-errors.txt  optional; vpack's standard error when it packs the project
//                        (its warnings; without it, vpack may print nothing there)
//   exit-status.txt      optional; the exit status (0 without it)
//   NAME.png             for each --screenshot N:NAME.png in options.txt, the picture expected,
//                        compared pixel by pixel (headless drawing is exact on llvmpipe)
// With VRUN_UPDATE_GAMES=1 in the environment the expected files are rewritten from the run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/picture_file.h"
#include "support/run_program.h"

namespace vrun {
namespace {

namespace fs = std::filesystem;

// A name in the temporary folder of this test process's own, so that two test runs at once
// (two build folders on one machine) never share a game file or a work folder.
fs::path ScratchPath(const std::string& name) {
  return fs::temp_directory_path() / ("vrun-whole-game-" + std::to_string(::getpid()) + "-" + name);
}

fs::path GamesFolder() {
  return fs::path(VRUN_SOURCE_DIR) / "tests" / "games";
}

std::vector<std::string> GameNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(GamesFolder())) {
    if (entry.is_directory() &&
        (fs::exists(entry.path() / "game.json") || fs::exists(entry.path() / "project.txt"))) {
      names.push_back(entry.path().filename().string());
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The first line of a file, without its line end; empty when the file is missing.
std::string FirstLine(const fs::path& path) {
  std::string line;
  std::ifstream in(path);
  std::getline(in, line);
  return line;
}

// The file names of the --screenshot N:FILE options.
std::vector<std::string> ScreenshotNames(const std::string& options) {
  std::vector<std::string> names;
  std::istringstream words(options);
  std::string word;
  while (words >> word) {
    if (word != "--screenshot" || !(words >> word)) continue;
    const auto colon = word.find(':');
    if (colon != std::string::npos) names.push_back(word.substr(colon + 1));
  }
  return names;
}

// Empty when the pictures are the same size with the same pixels, else what differs.
std::string CompareScreenshot(const fs::path& written, const fs::path& expected) {
  const auto got = test::ReadPictureFile(written);
  const auto want = test::ReadPictureFile(expected);
  if (!got) return "no screenshot written at " + written.string();
  if (!want) return "no expected picture " + expected.string();
  if (got->Width() != want->Width() || got->Height() != want->Height()) {
    return "size " + std::to_string(got->Width()) + "x" + std::to_string(got->Height()) +
           ", expected " + std::to_string(want->Width()) + "x" + std::to_string(want->Height());
  }
  for (std::int32_t y = 0; y < got->Height(); ++y) {
    for (std::int32_t x = 0; x < got->Width(); ++x) {
      const Bgra a = got->Pixel(x, y), b = want->Pixel(x, y);
      if (a.b != b.b || a.g != b.g || a.r != b.r || a.a != b.a) {
        return "first differing pixel at " + std::to_string(x) + "," + std::to_string(y);
      }
    }
  }
  return "";
}

// The project a test folder plays: the folder itself, or the one its project.txt names.
fs::path ProjectFolder(const fs::path& folder) {
  const std::string named = FirstLine(folder / "project.txt");
  return named.empty() ? folder : fs::path(VRUN_SOURCE_DIR) / named;
}

class WholeGame : public testing::TestWithParam<std::string> {};

TEST_P(WholeGame, PrintsWhatIsExpected) {
  const fs::path folder = GamesFolder() / GetParam();
  const fs::path packed = ScratchPath(GetParam() + ".vgame");
  const test::ProgramResult pack = test::RunProgram(std::string(VPACK_BINARY) + " build " +
                                                    test::Quote(ProjectFolder(folder).string()) +
                                                    " -o " + test::Quote(packed.string()));
  ASSERT_EQ(pack.exitStatus, 0) << pack.standardError;

  // A game that never ends must not hold up the whole suite.
  std::string command = "timeout -k 5 300 " + std::string(VRUN_BINARY) + " --headless " +
                        FirstLine(folder / "options.txt");
  if (fs::exists(folder / "input.txt")) {
    command += " --input " + test::Quote((folder / "input.txt").string());
  }
  // The game runs in a folder of its own, so files it writes stay out of the source tree.
  const fs::path workFolder = ScratchPath(GetParam());
  fs::remove_all(workFolder);
  fs::create_directories(workFolder);
  const test::ProgramResult run =
      test::RunProgram("cd " + test::Quote(workFolder.string()) + " && " + command + " " +
                       test::Quote(packed.string()));
  fs::remove(packed);
  const bool update = std::getenv("VRUN_UPDATE_GAMES") != nullptr;
  for (const std::string& name : ScreenshotNames(FirstLine(folder / "options.txt"))) {
    if (update) {
      fs::copy_file(workFolder / name, folder / name, fs::copy_options::overwrite_existing);
    } else {
      EXPECT_EQ(CompareScreenshot(workFolder / name, folder / name), "") << name;
    }
  }
  fs::remove_all(workFolder);

  const std::string exitText = FirstLine(folder / "exit-status.txt");
  const int expectedExit = exitText.empty() ? 0 : std::atoi(exitText.c_str());
  const bool hasErrors = fs::exists(folder / "expected-errors.txt");
  const bool hasPackErrors = fs::exists(folder / "expected-pack-errors.txt");
  if (update) {
    if (pack.standardError.empty()) {
      fs::remove(folder / "expected-pack-errors.txt");
    } else {
      WriteText(folder / "expected-pack-errors.txt", pack.standardError);
    }
    WriteText(folder / "expected.txt", run.standardOutput);
    if (run.standardError.empty()) {
      fs::remove(folder / "expected-errors.txt");
    } else {
      WriteText(folder / "expected-errors.txt", run.standardError);
    }
    if (run.exitStatus == 0) {
      fs::remove(folder / "exit-status.txt");
    } else {
      WriteText(folder / "exit-status.txt", std::to_string(run.exitStatus) + "\n");
    }
    return;
  }
  EXPECT_EQ(run.standardOutput, ReadText(folder / "expected.txt"));
  EXPECT_EQ(run.standardError, hasErrors ? ReadText(folder / "expected-errors.txt") : "");
  EXPECT_EQ(run.exitStatus, expectedExit);
  EXPECT_EQ(pack.standardError, hasPackErrors ? ReadText(folder / "expected-pack-errors.txt") : "");
}

// The same game with the same seed and input prints the same trace in every run.
TEST(WholeGameRepeat, SameSeedAndInputGiveTheSameTraceTwice) {
  const fs::path folder = GamesFolder() / "seeded_random";
  const fs::path packed = ScratchPath("repeat.vgame");
  ASSERT_EQ(test::RunProgram(std::string(VPACK_BINARY) + " build " + test::Quote(folder.string()) +
                             " -o " + test::Quote(packed.string()))
                .exitStatus,
            0);
  const std::string command = "timeout -k 5 300 " + std::string(VRUN_BINARY) + " --headless " +
                              FirstLine(folder / "options.txt") + " --input " +
                              test::Quote((folder / "input.txt").string()) + " " +
                              test::Quote(packed.string());
  const test::ProgramResult first = test::RunProgram(command);
  const test::ProgramResult second = test::RunProgram(command);
  fs::remove(packed);
  EXPECT_EQ(first.exitStatus, 0);
  EXPECT_NE(first.standardOutput, "");
  EXPECT_EQ(first.standardOutput, second.standardOutput);
}

// A crowd of instances bouncing off solid walls and meeting each other: every event of every
// step is the same whether collisions are found through the grid or by scanning all instances.
TEST(WholeGameBroadPhase, TheGridAndFullScansGiveTheSameTrace) {
  const fs::path folder = GamesFolder() / "bouncing_crowd";
  const fs::path packed = ScratchPath("broad-phase.vgame");
  ASSERT_EQ(test::RunProgram(std::string(VPACK_BINARY) + " build " + test::Quote(folder.string()) +
                             " -o " + test::Quote(packed.string()))
                .exitStatus,
            0);
  const std::string command = "timeout -k 5 300 " + std::string(VRUN_BINARY) + " --headless " +
                              FirstLine(folder / "options.txt") + " --trace-events " +
                              test::Quote(packed.string());
  const test::ProgramResult grid = test::RunProgram("VRUN_BROAD_PHASE=on " + command);
  const test::ProgramResult scans = test::RunProgram("VRUN_BROAD_PHASE=off " + command);
  fs::remove(packed);
  EXPECT_EQ(grid.exitStatus, 0);
  EXPECT_GT(std::count(grid.standardOutput.begin(), grid.standardOutput.end(), '\n'), 20000);
  EXPECT_TRUE(grid.standardOutput == scans.standardOutput) << "the traces differ";
}

INSTANTIATE_TEST_SUITE_P(Games, WholeGame, testing::ValuesIn(GameNames()),
                         [](const testing::TestParamInfo<std::string>& game) {
                           std::string name = game.param;
                           std::replace_if(
                               name.begin(), name.end(),
                               [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); },
                               '_');
                           return name;
                         });

}  // namespace
}  // namespace vrun
