// vrun in a real window under a display server (Xvfb with a small window manager that sizes
// every window itself): the region is shown centred at the scale the game's settings ask for,
// pixel for pixel what the headless run draws, each pixel doubled; F4 then fills the screen,
// the region centred at the same scale in the window colour. Skipped where xvfb-run or the
// window manager is not installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/picture_file.h"
#include "support/run_program.h"

namespace vrun {
namespace {

namespace fs = std::filesystem;

TEST(RealWindowSdl, TheRegionIsShownAtTheScaleOfTheSettings) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0 ||
      std::system("command -v matchbox-window-manager >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "xvfb-run or matchbox-window-manager is not installed";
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
  // F4 is pressed after the windowed screenshot; full screen needs the window manager.
  std::ofstream(work / "input.txt") << "41 keydown f4\n42 keyup f4\n";
  std::ofstream(work / "run.sh") << "matchbox-window-manager -use_titlebar no &\nsleep 1\n"
                                 << "exec " << VRUN_BINARY
                                 << " --frames 46 --input input.txt --screenshot 40:window.png"
                                    " --screenshot 46:full.png game.vgame\n";
  const test::ProgramResult run = test::RunProgram(
      "cd " + test::Quote(work.string()) +
      " && env SDL_VIDEODRIVER=x11 timeout -k 5 120 xvfb-run -a -s '-screen 0 1024x768x24' "
      "sh run.sh");
  ASSERT_EQ(run.exitStatus, 0) << run.standardError;

  const auto window = test::ReadPictureFile(work / "window.png");
  const auto full = test::ReadPictureFile(work / "full.png");
  const auto headless = test::ReadPictureFile(games / "room_drawing" / "step40.png");
  fs::remove_all(work);
  ASSERT_TRUE(window && headless);
  // The window manager sizes the window itself (it fills the screen but for its own edges);
  // the picture stands centred in it at twice its size, each pixel doubled.
  ASSERT_GE(window->Width(), 2 * headless->Width());
  ASSERT_GE(window->Height(), 2 * headless->Height());
  const std::int32_t left = (window->Width() - 2 * headless->Width()) / 2;
  const std::int32_t top = (window->Height() - 2 * headless->Height()) / 2;
  int differing = 0;
  for (std::int32_t y = 0; y < 2 * headless->Height(); ++y) {
    for (std::int32_t x = 0; x < 2 * headless->Width(); ++x) {
      if (!(window->Pixel(left + x, top + y) == headless->Pixel(x / 2, y / 2))) ++differing;
    }
  }
  EXPECT_EQ(differing, 0);

  ASSERT_TRUE(full);
  ASSERT_EQ(full->Width(), 1024);
  ASSERT_EQ(full->Height(), 768);
  const Bgra green{0, 255, 0, 255};
  // The 640 × 480 picture stands at (192, 144), the window colour all around it.
  EXPECT_EQ(full->Pixel(191, 300), green);
  EXPECT_EQ(full->Pixel(832, 300), green);
  EXPECT_EQ(full->Pixel(500, 143), green);
  EXPECT_EQ(full->Pixel(500, 624), green);
  EXPECT_NE(full->Pixel(192, 144), green);
  EXPECT_NE(full->Pixel(831, 623), green);
}

}  // namespace
}  // namespace vrun
