// Screenshots of whole runs: vrun plays a one-room game and saves a frame; the picture has the
// region's size whatever the size of the window vrun started with, every pixel shows what the
// room put there, it is opaque whatever the drawing's alpha left behind, and tiled background
// layers land where their offsets and speeds put them, in a room of any size.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "resources/event_names.h"
#include "resources/picture_load.h"
#include "support/game_builder.h"
#include "support/run_program.h"

namespace vrun {
namespace {

namespace fs = std::filesystem;

constexpr std::int32_t kRed = 0x0000FF, kGreen = 0x00FF00;
const Bgra kRedPixel{0, 0, 255, 255}, kGreenPixel{0, 255, 0, 255};

// A game of one room with the window colour green.
GameData OneRoomGame(const CRoom& room) {
  GameData game;
  game.gameId = 25;
  game.settings.outsideColour = kGreen;
  game.rooms.slots = {RoomTable::Slot{"room_shot", room}};
  game.roomOrder = {0};
  game.lastInstanceId = 100000;
  game.lastTileId = 10000000;
  return game;
}

std::optional<TBitmap32> ReadPicture(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  const std::string text = bytes.str();
  return DecodePictureExact(std::span<const std::uint8_t>(
      reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// Runs the game for `steps` steps (headless, or in a window of the offscreen video driver) and
// gives the screenshot after the last. A run that takes more than two minutes fails.
std::optional<TBitmap32> ScreenshotOf(const GameData& game, bool headless, int steps = 1) {
  static int runs = 0;
  const fs::path work =
      fs::temp_directory_path() /
      ("vrun-screenshot-test-" + std::to_string(::getpid()) + "-" + std::to_string(runs++));
  fs::remove_all(work);
  fs::create_directories(work);
  const std::string file = test::WriteTempFile("screenshot_game.vgame", test::BuildGameFile(game));
  const test::ProgramResult run =
      test::RunProgram("cd " + test::Quote(work.string()) + " && timeout -k 5 120 " + VRUN_BINARY +
                       (headless ? " --headless" : "") + " --frames " + std::to_string(steps) +
                       " --screenshot " + std::to_string(steps) + ":shot.png " + test::Quote(file));
  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  EXPECT_EQ(run.standardError, "");
  std::optional<TBitmap32> picture = ReadPicture(work / "shot.png");
  fs::remove_all(work);
  return picture;
}

TEST(VrunScreenshot, TranslucentDrawingIsOpaqueInTheScreenshot) {
  CRoom room;
  room.width = 64;
  room.height = 48;
  room.colour = 0;
  room.instances = {RRoomInstance{0, 0, 0, 100001, ""}};
  GameData game = OneRoomGame(room);
  game.lastInstanceId = 100001;
  CObject drawer;
  drawer.EventSlot(kEventDraw, 0)
      ->AddCodeAction(
          "draw_set_alpha(0.5); draw_set_color(c_white); draw_rectangle(8, 8, 40, 30, false)");
  game.objects.slots = {ObjectTable::Slot{"obj_drawer", drawer}};
  const std::optional<TBitmap32> shot = ScreenshotOf(game, true);
  ASSERT_TRUE(shot.has_value());
  // Half white over black, with no alpha left in the picture.
  const Bgra blended = shot->Pixel(20, 20);
  EXPECT_EQ(blended.a, 255);
  EXPECT_NEAR(blended.r, 128, 1);
  EXPECT_EQ(blended.r, blended.g);
  EXPECT_EQ(blended.r, blended.b);
  EXPECT_EQ(shot->Pixel(50, 40), (Bgra{0, 0, 0, 255}));
}

}  // namespace
}  // namespace vrun
