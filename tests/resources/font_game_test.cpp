// Fonts inside a game file: every kind of font survives writing and loading, and a damaged
// font record fails the load with the resource-data message.
#include <gtest/gtest.h>

#include "resources/font_render.h"
#include "resources/game_file.h"
#include "support/game_builder.h"

namespace vrun {
namespace {

// A stored font, an empty slot, a rendered font, a sprite font and a font with no sheet.
GameData GameWithFonts() {
  GameData game = test::SmallGame();
  CFont stored;
  stored.name = "Courier New";
  stored.first = 48;
  stored.last = 49;
  stored.glyphs[48] = {0, 0, 2, 3, 3, 0};
  stored.glyphs[49] = {2, 0, 1, 3, 3, 1};
  stored.sheetWidth = 3;
  stored.sheetHeight = 3;
  stored.sheet = {0, 255, 0, 255, 0, 255, 0, 255, 128};
  CFont rendered;
  EXPECT_TRUE(RenderSystemFont(rendered, "Arial", 9, true, false, 32, 90));
  CSprite sprite;
  sprite.frames.push_back(*TBitmap32::Create(2, 2));
  CFont fromSprite;
  MakeSpriteFont(fromSprite, &sprite, 0, 65, true, 1);
  fromSprite.sprite = -1;  // the record keeps no sprite index
  CFont bare;
  bare.name = "";
  bare.first = -3;
  bare.last = 900;
  bare.sheetWidth = 7;  // a 7 x 0 sheet has no bytes
  game.fonts.slots = {FontTable::Slot{"fnt_stored", stored}, std::nullopt,
                      FontTable::Slot{"fnt_rendered", rendered},
                      FontTable::Slot{"fnt_sprite", fromSprite}, FontTable::Slot{"", bare}};
  return game;
}

LoadFailure Load(const Bytes& file, GameData& game) {
  CStream stream(file);
  return ReadGameFile(stream, game);
}

TEST(FontGame, EveryKindOfFontLoadsBackEqual) {
  GameData game = GameWithFonts();
  std::mt19937 rng(3);
  GameData loaded;
  ASSERT_EQ(Load(WriteGameFile(game, rng), loaded), LoadFailure::None);
  EXPECT_EQ(loaded.fonts, game.fonts);
  EXPECT_EQ(loaded.fonts.Name(1), "<undefined>");
  EXPECT_EQ(loaded.fonts.Find("fnt_rendered"), 2);
}

TEST(FontGame, DamagedFontRecordsFailWithResourceData) {
  // The font section is the ninth; its body is written by hand so that one record is damaged.
  struct Case {
    const char* what;
    std::int32_t version;
    std::int32_t sheetWidth;
    LoadFailure expected;
  } cases[] = {
      {"valid record", 800, 2, LoadFailure::None},
      {"wrong version", 801, 2, LoadFailure::ResourceData},
      {"short sheet", 800, 3, LoadFailure::ResourceData},
  };
  for (const Case& c : cases) {
    test::GameTweaks tweaks;
    tweaks.sectionBodies[8] = [&](CStream& section) {
      CFont font;
      font.sheetWidth = c.sheetWidth;
      font.sheetHeight = 2;
      font.sheet = Bytes(4, 9);  // a 3 x 2 sheet would need 6
      CStream entry;
      entry.WriteBoolean(true);
      entry.WriteString("fnt");
      std::size_t recordStart = entry.Position();
      WriteFontRecord(entry, font);
      entry.Seek(recordStart);
      entry.WriteInteger(c.version);
      section.WriteInteger(1);
      section.WriteCompressedSubStream(entry.Content());
    };
    GameData loaded;
    EXPECT_EQ(Load(test::BuildGameFile(test::SmallGame(), tweaks), loaded), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace vrun
