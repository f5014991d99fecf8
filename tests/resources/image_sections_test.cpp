// Sprites and backgrounds inside a whole game file: every kind loads back equal, and a bad
// record in either section fails the load with the message for rejected resource data.
#include <gtest/gtest.h>

#include "resources/game_file.h"
#include "resources/image_fixtures.h"
#include "support/game_builder.h"

namespace vrun {
namespace {

using test::ImageFromRows;

GameData PictureGame() {
  GameData game;
  game.roomOrder = {0};
  CSprite one;
  one.frames = {ImageFromRows({".#", "#."}), ImageFromRows({"##", ".."})};
  one.RebuildMasks(false, MaskSettings{});
  CSprite separate = one;
  separate.xOrigin = 1;
  separate.RebuildMasks(true, {MaskShape::Disk, MaskBoxKind::Manual, 0, {0, 0, 1, 0}});
  game.sprites.slots = {SpriteTable::Slot{"spr_one", one}, std::nullopt,
                        SpriteTable::Slot{"spr_separate", separate},
                        SpriteTable::Slot{"spr_none", CSprite()}};
  game.backgrounds.slots = {BackgroundTable::Slot{"bg", CBackground(ImageFromRows({"#1."}))},
                            BackgroundTable::Slot{"bg_empty", CBackground()}, std::nullopt};
  return game;
}

LoadFailure Load(const Bytes& file, GameData& game) {
  CStream stream(file);
  return ReadGameFile(stream, game);
}

TEST(ImageSections, EveryKindLoadsBackEqual) {
  GameData game = PictureGame();
  GameData loaded;
  ASSERT_EQ(Load(test::BuildGameFile(game), loaded), LoadFailure::None);
  EXPECT_EQ(loaded.sprites, game.sprites);
  EXPECT_EQ(loaded.backgrounds, game.backgrounds);
  EXPECT_EQ(loaded.sprites.Name(1), "<undefined>");
  EXPECT_EQ(loaded.sprites.Get(2)->boundingBox, (RBox{0, 0, 1, 0}));
}

// A section of one entry holding `record` after its exists flag and name.
std::function<void(CStream&)> OneEntry(Bytes record) {
  return [record](CStream& s) {
    CStream entry;
    entry.WriteBoolean(true);
    entry.WriteString("damaged");
    entry.WriteBuffer(record.data(), record.size());
    s.WriteInteger(1);
    s.WriteCompressedSubStream(entry.Content());
  };
}

Bytes SpriteRecordBytes(const CSprite& sprite) {
  CStream s;
  WriteSpriteRecord(s, sprite);
  return s.TakeContent();
}

TEST(ImageSections, BadRecordsAreRejectedResourceData) {
  GameData picture = PictureGame();
  Bytes good = SpriteRecordBytes(*picture.sprites.Get(0));
  Bytes wrongVersion = good;
  wrongVersion[1] = 0x02;  // 800 (0x320) becomes 544
  Bytes cut(good.begin(), good.end() - 5);
  Bytes negative = good;
  // Frame 0's width and height (after version, origins, count and the image version).
  for (std::size_t at : {20u, 24u}) {
    negative[at] = 0xFF;
    negative[at + 1] = 0xFF;
    negative[at + 2] = 0xFF;
    negative[at + 3] = 0xFF;
  }
  CStream background;
  background.WriteInteger(800);  // backgrounds carry 710
  WriteImageRecord(background, TBitmap32());

  struct Case {
    const char* what;
    std::size_t section;
    Bytes record;
  } cases[] = {
      {"sprite version", 4, wrongVersion},
      {"sprite cut short", 4, cut},
      {"negative frame size", 4, negative},
      {"background version", 5, background.Content()},
      {"background cut short", 5, Bytes{0xC6, 0x02}},
  };
  for (const Case& c : cases) {
    test::GameTweaks tweaks;
    tweaks.sectionBodies[c.section] = OneEntry(c.record);
    GameData game;
    EXPECT_EQ(Load(test::BuildGameFile(PictureGame(), tweaks), game), LoadFailure::ResourceData)
        << c.what;
    EXPECT_TRUE(game.sprites.slots.empty()) << c.what << ": the game was half loaded";
  }
}

TEST(ImageSections, DamagedEntryIsACorruptedFile) {
  test::GameTweaks tweaks;
  tweaks.sectionBodies[4] = [](CStream& s) {
    s.WriteInteger(1);
    s.WriteSubStream(Bytes{0x78, 0x9C, 1, 2, 3, 4});  // not a whole zlib stream
  };
  GameData game;
  EXPECT_EQ(Load(test::BuildGameFile(PictureGame(), tweaks), game), LoadFailure::Corrupted);
}

}  // namespace
}  // namespace vrun
