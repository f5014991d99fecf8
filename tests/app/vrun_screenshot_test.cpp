// Screenshots of whole runs: vrun plays a one-room game and saves a frame; the picture has the
// region's size whatever the size of the window vrun started with, every pixel shows what the
// room put there, it is opaque whatever the drawing's alpha left behind, and tiled background
// layers land where their offsets and speeds put them, in a room of any size.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "resources/event_names.h"
#include "support/game_builder.h"
#include "support/picture_file.h"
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
  std::optional<TBitmap32> picture = test::ReadPictureFile(work / "shot.png");
  fs::remove_all(work);
  return picture;
}

CView Port(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  CView view;
  view.visible = true;
  view.xview = 0;
  view.yview = 0;
  view.wview = width;
  view.hview = height;
  view.xport = x;
  view.yport = y;
  view.wport = width;
  view.hport = height;
  return view;
}

struct RoomSizeCase {
  std::int32_t width = 0, height = 0;
  bool views = false;
  bool headless = true;
};

std::string CaseName(const ::testing::TestParamInfo<RoomSizeCase>& info) {
  const RoomSizeCase& c = info.param;
  return std::to_string(c.width) + "x" + std::to_string(c.height) +
         (c.views ? "Views" : "NoViews") + (c.headless ? "Headless" : "Windowed");
}

class VrunRoomSizeScreenshot : public ::testing::TestWithParam<RoomSizeCase> {};

// The room is red. Without views it fills the region; with views, view 0 shows it across the top
// half and view 1 in the bottom right quarter, so the bottom left quarter keeps the window colour.
TEST_P(VrunRoomSizeScreenshot, TheWholeRegionShowsTheRoom) {
  const RoomSizeCase& c = GetParam();
  CRoom room;
  room.width = c.width;
  room.height = c.height;
  room.colour = kRed;
  room.showColour = true;
  const std::int32_t halfWidth = c.width / 2, halfHeight = c.height / 2;
  if (c.views) {
    room.viewsEnabled = true;
    room.views[0] = Port(0, 0, c.width, halfHeight);
    room.views[1] = Port(halfWidth, halfHeight, c.width - halfWidth, c.height - halfHeight);
  }
  const std::optional<TBitmap32> shot = ScreenshotOf(OneRoomGame(room), c.headless);
  ASSERT_TRUE(shot.has_value());
  ASSERT_EQ(shot->Width(), c.width);
  ASSERT_EQ(shot->Height(), c.height);
  const std::int32_t right = c.width - 1, bottom = c.height - 1;
  EXPECT_EQ(shot->Pixel(0, 0), kRedPixel);
  EXPECT_EQ(shot->Pixel(right, 0), kRedPixel);
  EXPECT_EQ(shot->Pixel(right, bottom), kRedPixel);
  EXPECT_EQ(shot->Pixel(halfWidth, halfHeight), kRedPixel);
  EXPECT_EQ(shot->Pixel(halfWidth, halfHeight - 1), kRedPixel);
  EXPECT_EQ(shot->Pixel(0, bottom), c.views ? kGreenPixel : kRedPixel);
  EXPECT_EQ(shot->Pixel(halfWidth - 1, halfHeight), c.views ? kGreenPixel : kRedPixel);
}

// In a window the region stops at the desktop's size, 1024 × 768 under the offscreen driver.
INSTANTIATE_TEST_SUITE_P(
    Sizes, VrunRoomSizeScreenshot,
    ::testing::Values(RoomSizeCase{320, 240, false, true}, RoomSizeCase{320, 240, true, true},
                      RoomSizeCase{640, 480, false, true}, RoomSizeCase{640, 480, true, true},
                      RoomSizeCase{1280, 960, false, true}, RoomSizeCase{1280, 960, true, true},
                      RoomSizeCase{1000, 300, false, true}, RoomSizeCase{960, 720, false, false},
                      RoomSizeCase{960, 720, true, false}),
    CaseName);

TEST(VrunScreenshot, GameCodeResizingTheWindowAndTheRegionReachesTheScreenshot) {
  CRoom room;
  room.width = 320;
  room.height = 240;
  room.colour = kRed;
  // The region grows past the room (its new part stays black) and the window past the region,
  // which is then centred in the window colour.
  room.creationCode = "window_set_region_size(960, 600, false); window_set_size(1000, 700)";
  const std::optional<TBitmap32> shot = ScreenshotOf(OneRoomGame(room), true);
  ASSERT_TRUE(shot.has_value());
  ASSERT_EQ(shot->Width(), 1000);
  ASSERT_EQ(shot->Height(), 700);
  EXPECT_EQ(shot->Pixel(19, 49), kGreenPixel);
  EXPECT_EQ(shot->Pixel(20, 50), kRedPixel);
  EXPECT_EQ(shot->Pixel(339, 289), kRedPixel);
  EXPECT_EQ(shot->Pixel(340, 290), (Bgra{0, 0, 0, 255}));
  EXPECT_EQ(shot->Pixel(979, 649), (Bgra{0, 0, 0, 255}));
  EXPECT_EQ(shot->Pixel(980, 650), kGreenPixel);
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

// A background whose every pixel has a colour of its own, so that a pixel of a screenshot
// tells which pixel of the image it shows.
constexpr std::int32_t kImageWidth = 5, kImageHeight = 3;

TBitmap32 NumberedImage() {
  TBitmap32 image = *TBitmap32::Create(kImageWidth, kImageHeight);
  for (std::int32_t y = 0; y < kImageHeight; ++y) {
    for (std::int32_t x = 0; x < kImageWidth; ++x) {
      image.SetPixel(x, y,
                     Bgra{static_cast<std::uint8_t>(40 + 40 * x),
                          static_cast<std::uint8_t>(60 + 60 * y), 200, 255});
    }
  }
  return image;
}

std::int64_t Wrap(std::int64_t value, std::int64_t size) {
  return ((value % size) + size) % size;
}

CBack TiledLayer(double x, double y, bool htiled, bool vtiled, double hspeed, double vspeed) {
  CBack layer;
  layer.visible = true;
  layer.backgroundIndex = 0;
  layer.x = x;
  layer.y = y;
  layer.htiled = htiled;
  layer.vtiled = vtiled;
  layer.hspeed = hspeed;
  layer.vspeed = vspeed;
  return layer;
}

GameData TiledRoomGame(const CRoom& room) {
  GameData game = OneRoomGame(room);
  game.backgrounds.slots = {BackgroundTable::Slot{"bk_numbered", CBackground(NumberedImage())}};
  return game;
}

// What a pixel shows: the black room, a layer tiled both ways, and over it a row of copies.
struct TiledScene {
  std::int64_t x0 = 0, y0 = 0;  // the first layer's position when drawn
  std::int64_t x1 = 0, y1 = 0;  // the second's (tiled across only)
  Bgra At(std::int64_t x, std::int64_t y, const TBitmap32& image) const {
    if (y >= y1 && y < y1 + kImageHeight) {
      return image.Pixel(static_cast<std::int32_t>(Wrap(x - x1, kImageWidth)),
                         static_cast<std::int32_t>(y - y1));
    }
    return image.Pixel(static_cast<std::int32_t>(Wrap(x - x0, kImageWidth)),
                       static_cast<std::int32_t>(Wrap(y - y0, kImageHeight)));
  }
};

// Every pixel against the scene; the count of those that differ, the first one reported.
int DifferingPixels(const TBitmap32& shot, const TiledScene& scene, std::int32_t step = 1) {
  const TBitmap32 image = NumberedImage();
  int differing = 0;
  for (std::int32_t y = 0; y < shot.Height(); y += step) {
    for (std::int32_t x = 0; x < shot.Width(); x += step) {
      if (shot.Pixel(x, y) == scene.At(x, y, image)) continue;
      if (differing++ == 0) ADD_FAILURE() << "first differing pixel at " << x << ", " << y;
    }
  }
  return differing;
}

TEST(VrunTiledLayers, OffsetsAndScrollingLandWhereTheyPutTheCopies) {
  CRoom room;
  room.width = 64;
  room.height = 48;
  room.colour = 0;
  // Negative offsets, a half that rounds, and speeds both ways; the layers scroll after each
  // drawing, so the picture after step 3 shows them moved twice.
  room.backgrounds[0] = TiledLayer(-7, 5.5, true, true, 3, -2);
  room.backgrounds[1] = TiledLayer(-1, 30, true, false, -4, 0);
  const std::optional<TBitmap32> shot = ScreenshotOf(TiledRoomGame(room), true, 3);
  ASSERT_TRUE(shot.has_value());
  ASSERT_EQ(shot->Width(), 64);
  EXPECT_EQ(DifferingPixels(*shot, TiledScene{-7 + 6, 6 - 4, -1 - 8, 30}), 0);
}

TEST(VrunTiledLayers, AHugeRoomTilesOnlyWhatShows) {
  CRoom room;
  room.width = 1000000;
  room.height = 1000000;
  room.colour = 0;
  room.backgrounds[0] = TiledLayer(-999998, 4, true, true, 1, 0);
  room.backgrounds[1] = TiledLayer(3, 700, true, false, 0, 0);
  const std::optional<TBitmap32> shot = ScreenshotOf(TiledRoomGame(room), true, 2);
  ASSERT_TRUE(shot.has_value());
  // The region stops at the size of the screen (headless: 1920 × 1080).
  ASSERT_EQ(shot->Width(), 1920);
  ASSERT_EQ(shot->Height(), 1080);
  EXPECT_EQ(DifferingPixels(*shot, TiledScene{-999997, 4, 3, 700}, 7), 0);
}

}  // namespace
}  // namespace vrun
