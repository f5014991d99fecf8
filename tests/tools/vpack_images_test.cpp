// Sprites and backgrounds through the project folder and the vpack program: every kind of
// mask, empty frames and slots survive unpack and build exactly, and masks that settings
// rebuild are written as those settings, not as images.
#include <gtest/gtest.h>

#include "tools/vpack_test_support.h"
#include "vpack/project.h"

namespace vrun::test {
namespace {

// Each pixel is derived from v = (x * 31 + y * 17 + seed * 7) % 256, written as v, seed, x and an
// alpha, in Bgra's field order. For example, x = 1, y = 1, seed = 1 gives 31 + 17 + 7 = 55, so the
// pixel is {55, 1, 1, 55}. Row 0 and column 0 always get alpha 0.
TBitmap32 Frame(std::int32_t width, std::int32_t height, std::uint32_t seed) {
  TBitmap32 image = *TBitmap32::Create(width, height);
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      std::uint32_t v = (x * 31u + y * 17u + seed * 7u) % 256u;
      // Alpha 0 at the edges, partial inside: precise masks and tolerances mean something.
      std::uint8_t alpha = (x == 0 || y == 0) ? 0 : static_cast<std::uint8_t>(v);
      image.SetPixel(x, y,
                     Bgra{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(seed),
                          static_cast<std::uint8_t>(x), alpha});
    }
  }
  return image;
}

// The masks are rebuilt from the given settings, so a fresh sprite's masks are exactly what those
// settings produce. The origin of 3, -2 later shows up in info's output.
CSprite Sprite(std::vector<TBitmap32> frames, bool separate, MaskSettings settings) {
  CSprite sprite;
  sprite.frames = std::move(frames);
  sprite.xOrigin = 3;
  sprite.yOrigin = -2;
  sprite.RebuildMasks(separate, settings);
  return sprite;
}

// There are ten sprite slots: nine named ones, one for each mask kind, empty frame or frameless
// case, followed by a null slot. Their indices fix the file names, so spr_edited at index 5
// becomes "5-spr_edited.mask0.png".
GameData ImageGame() {
  GameData game;
  game.roomOrder = {0};
  auto add = [&](const std::string& name, CSprite sprite) {
    game.sprites.slots.push_back(SpriteTable::Slot{name, std::move(sprite)});
  };
  add("spr_plain", Sprite({Frame(6, 5, 1), Frame(6, 5, 2)}, false, {}));
  add("spr_disk", Sprite({Frame(7, 4, 3)}, true, {MaskShape::Disk, MaskBoxKind::FullImage, 0, {}}));
  add("spr_manual", Sprite({Frame(8, 8, 4), Frame(8, 8, 5), Frame(8, 8, 6)}, true,
                           {MaskShape::Diamond, MaskBoxKind::Manual, 0, {1, 2, 6, 7}}));
  add("spr_tolerance",
      Sprite({Frame(9, 9, 7)}, false, {MaskShape::Precise, MaskBoxKind::Automatic, 100, {}}));
  add("spr_merged_rect", Sprite({Frame(4, 4, 8), Frame(6, 3, 9)}, false,
                                {MaskShape::Rectangle, MaskBoxKind::Automatic, 0, {}}));
  CSprite edited = Sprite({Frame(5, 5, 10)}, false, {});
  // Setting this bit and replacing the box means no settings can rebuild the mask, so it is the
  // one mask that must be stored as an image.
  edited.masks[0].SetBit(0, 0, true);  // no settings give this bit
  edited.masks[0].box = RBox{-3, 1, 40, 2};
  add("spr_edited", edited);
  // A freshly created 3 x 2 bitmap is fully transparent, so its mask has no opaque pixel to build
  // from.
  CSprite transparent = Sprite({*TBitmap32::Create(3, 2)}, false, {});  // every alpha 0
  add("spr_invisible", transparent);
  add("spr_none", CSprite());
  CSprite withEmptyFrame = Sprite({Frame(3, 3, 11), TBitmap32()}, true, {});
  add("spr_empty_frame", withEmptyFrame);
  game.sprites.slots.push_back(std::nullopt);

  game.backgrounds.slots.push_back(BackgroundTable::Slot{"bg_sky", CBackground(Frame(16, 9, 12))});
  game.backgrounds.slots.push_back(BackgroundTable::Slot{"bg_empty", CBackground()});
  game.backgrounds.slots.push_back(std::nullopt);
  return game;
}

// Comparing sprite by sprite before comparing the whole game means a mismatch names the sprite's
// index.
TEST(VpackImages, SpritesAndBackgroundsSurviveTheFolder) {
  ScratchFolder scratch;
  GameData game = AsLoaded(ImageGame());
  ASSERT_EQ(game.sprites.slots.size(), 10u);
  WriteProject(game, scratch / "first");
  GameData readBack = ReadProject(scratch / "first");
  ASSERT_EQ(readBack.sprites.slots.size(), game.sprites.slots.size());
  for (std::size_t i = 0; i < game.sprites.slots.size(); ++i)
    EXPECT_EQ(readBack.sprites.slots[i], game.sprites.slots[i]) << "sprite " << i;
  EXPECT_EQ(readBack.backgrounds, game.backgrounds);
  EXPECT_EQ(readBack, game);
  WriteProject(readBack, scratch / "second");
  EXPECT_EQ(FolderContents(scratch / "first"), FolderContents(scratch / "second"));
}

// Of all the sprites, only spr_edited's mask is written as an image. The manual box's right edge
// of 6 is stored in the JSON. A tolerance of 100 must never be written as 0. The second frame gets
// ".1.png", and an empty background gets no image file at all.
TEST(VpackImages, OnlyMasksThatCannotBeRebuiltAreStored) {
  ScratchFolder scratch;
  GameData game = AsLoaded(ImageGame());
  WriteProject(game, scratch / "p");
  fs::path sprites = scratch / "p" / "sprites";
  std::vector<std::string> maskFiles;
  for (const auto& entry : fs::directory_iterator(sprites)) {
    std::string name = entry.path().filename().string();
    if (name.find(".mask") != std::string::npos) maskFiles.push_back(name);
  }
  EXPECT_EQ(maskFiles, (std::vector<std::string>{"5-spr_edited.mask0.png"}));
  std::string manual = ReadText(sprites / "2-spr_manual.json");
  EXPECT_NE(manual.find("\"box\": \"manual\""), std::string::npos) << manual;
  EXPECT_NE(manual.find("\"right\": 6"), std::string::npos) << manual;
  EXPECT_EQ(ReadText(sprites / "3-spr_tolerance.json").find("\"tolerance\": 0"), std::string::npos);
  EXPECT_TRUE(fs::exists(sprites / "0-spr_plain.1.png"));
  EXPECT_TRUE(fs::exists(scratch / "p" / "backgrounds" / "0-bg_sky.png"));
  EXPECT_FALSE(fs::exists(scratch / "p" / "backgrounds" / "1-bg_empty.png"));
}

// Overwrites the first frame of spr_plain with text. The error must name that file by its path
// relative to the project.
TEST(VpackImages, DamagedImageFilesNameTheFile) {
  ScratchFolder scratch;
  GameData game = AsLoaded(ImageGame());
  WriteProject(game, scratch / "p");
  WriteText(scratch / "p" / "sprites" / "0-spr_plain.0.png", "not a picture");
  try {
    ReadProject(scratch / "p");
    FAIL() << "a damaged frame was accepted";
  } catch (const ProjectError& error) {
    EXPECT_NE(std::string(error.what()).find("sprites/0-spr_plain.0.png"), std::string::npos)
        << error.what();
  }
}

// Covers the program path for the same game: unpack, build and a load that must equal the
// original. info must show spr_manual as three 8 x 8 frames with three separate masks, and the
// null background at index 2 as <empty>.
TEST(VpackImages, CommandLineRoundTripAndInfo) {
  ScratchFolder scratch;
  GameData game = AsLoaded(ImageGame());
  std::mt19937 rng(3);
  ASSERT_TRUE(SaveGameFile((scratch / "images.vgame").string(), game, rng));
  std::string file = Quote((scratch / "images.vgame").string());
  RunResult unpack = RunProgram(
      VPACK_BINARY, "unpack " + file + " " + Quote((scratch / "p").string()), scratch.path());
  ASSERT_EQ(unpack.status, 0) << unpack.err;
  RunResult build = RunProgram(VPACK_BINARY,
                               "build " + Quote((scratch / "p").string()) + " -o " +
                                   Quote((scratch / "again.vgame").string()),
                               scratch.path());
  ASSERT_EQ(build.status, 0) << build.err;
  GameData again;
  ASSERT_EQ(LoadGameFile((scratch / "again.vgame").string(), again), LoadFailure::None);
  EXPECT_EQ(again, game);

  RunResult info = RunProgram(VPACK_BINARY, "info " + file, scratch.path());
  ASSERT_EQ(info.status, 0) << info.err;
  EXPECT_NE(info.out.find("sprites = 10\n"), std::string::npos) << info.out;
  EXPECT_NE(
      info.out.find("sprites 2 = \"spr_manual\" (3 frames 8x8, origin 3,-2, 3 separate masks)"),
      std::string::npos)
      << info.out;
  EXPECT_NE(info.out.find("backgrounds 0 = \"bg_sky\" (16x9)"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("backgrounds 2 = <empty>"), std::string::npos) << info.out;
}

}  // namespace
}  // namespace vrun::test
