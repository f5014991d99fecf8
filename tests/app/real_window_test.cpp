// vrun in a real window under a display server (Xvfb): the region is shown at the scale the
// game's settings ask for, pixel for pixel what the headless run draws, each pixel doubled.
// Skipped where xvfb-run is not installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "resources/picture_load.h"
#include "support/run_program.h"

namespace vrun {
namespace {

namespace fs = std::filesystem;

std::optional<TBitmap32> ReadPicture(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  const std::string text = bytes.str();
  return DecodePictureExact(std::span<const std::uint8_t>(
      reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

TEST(RealWindowSdl, TheRegionIsShownAtTheScaleOfTheSettings) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "xvfb-run is not installed";
  }
  const fs::path games = fs::path(VRUN_SOURCE_DIR) / "tests" / "games";
  const fs::path work = fs::temp_directory_path() / "vrun-real-window-test";
  fs::remove_all(work);
  fs::create_directories(work);
  // The room-drawing game, shown at twice its size with a green window colour.
  fs::copy(games / "room_drawing", work / "project", fs::copy_options::recursive);
  {
    std::ifstream in(work / "project" / "game.json");
    std::stringstream json;
    json << in.rdbuf();
    std::string text = json.str();
    text.replace(text.find('{'), 1,
                 "{\n  \"settings\": {\"scaling\": 200, \"outsideColour\": 65280},");
    std::ofstream(work / "project" / "game.json") << text;
  }
  const test::ProgramResult pack = test::RunProgram(
      std::string(VPACK_BINARY) + " build " + test::Quote((work / "project").string()) + " -o " +
      test::Quote((work / "game.vgame").string()));
  ASSERT_EQ(pack.exitStatus, 0) << pack.standardError;
  const test::ProgramResult run = test::RunProgram(
      "cd " + test::Quote(work.string()) +
      " && env SDL_VIDEODRIVER=x11 timeout -k 5 120 xvfb-run -a -s '-screen 0 1024x768x24' " +
      VRUN_BINARY + " --frames 40 --screenshot 40:window.png game.vgame");
  ASSERT_EQ(run.exitStatus, 0) << run.standardError;

  const auto window = ReadPicture(work / "window.png");
  const auto headless = ReadPicture(games / "room_drawing" / "step40.png");
  fs::remove_all(work);
  ASSERT_TRUE(window && headless);
  ASSERT_EQ(window->Width(), 2 * headless->Width());
  ASSERT_EQ(window->Height(), 2 * headless->Height());
  int differing = 0;
  for (std::int32_t y = 0; y < window->Height(); ++y) {
    for (std::int32_t x = 0; x < window->Width(); ++x) {
      if (!(window->Pixel(x, y) == headless->Pixel(x / 2, y / 2))) ++differing;
    }
  }
  EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace vrun
