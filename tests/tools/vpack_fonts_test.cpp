// Fonts in the project folder: their JSON and sheet images, exact round trips through the
// folder and through the vpack program, `vpack info`, and the messages for damaged font files.
#include <gtest/gtest.h>

#include "resources/font_render.h"
#include "tools/vpack_test_support.h"
#include "vpack/project.h"

namespace vrun::test {
namespace {

// A stored font with a sheet, an empty slot, a rendered font, a font without a sheet and one
// whose name needs escaping in a file name.
GameData GameWithFonts() {
  // The stored font defines glyph 255, which lies outside its 48..49 range, and has a 3 x 3 sheet
  // of nine bytes. The font in slot 3 has a name with a byte that is not valid UTF-8, a first code
  // of -1, and a sheet height but no sheet bytes. The "../up" slot name has to be escaped before
  // it can be used in a file name.
  GameData game;
  game.roomOrder = {0};
  CFont stored;
  stored.name = "Times New Roman";
  stored.italic = true;
  stored.first = 48;
  stored.last = 49;
  stored.glyphs[48] = {0, 0, 2, 3, 3, 0};
  stored.glyphs[49] = {2, 0, 1, 3, -3, -1};
  stored.glyphs[255] = {0, 0, 0, 0, 0, 7};
  stored.sheetWidth = 3;
  stored.sheetHeight = 3;
  stored.sheet = {0, 255, 1, 254, 0, 128, 7, 200, 99};
  CFont rendered;
  // EXPECT lets the test continue with whatever the font holds if rendering fails, and the round
  // trips then still compare that font.
  EXPECT_TRUE(RenderSystemFont(rendered, "Courier New", 8, false, true, 40, 60));
  CFont bare;
  bare.name = "caf\xE9";
  bare.first = -1;
  bare.sheetHeight = 4;
  game.fonts.slots = {FontTable::Slot{"fnt_stored", stored}, std::nullopt,
                      FontTable::Slot{"fnt_rendered", rendered}, FontTable::Slot{"", bare},
                      FontTable::Slot{"../up", CFont{}}};
  return game;
}

// One folder write, read and second write must reproduce the fonts and give identical folders.
// File names are the slot index, a dash and the name. The unnamed slot 3 gets only its index, and
// the dot and slash in "../up" are escaped.
TEST(VpackFonts, FontsSurviveTheFolderExactly) {
  ScratchFolder scratch;
  GameData game = AsLoaded(GameWithFonts());
  WriteProject(game, scratch / "first");
  GameData readBack = ReadProject(scratch / "first");
  EXPECT_EQ(readBack.fonts, game.fonts);
  WriteProject(readBack, scratch / "second");
  EXPECT_EQ(FolderContents(scratch / "first"), FolderContents(scratch / "second"));

  fs::path fonts = scratch / "first" / "fonts";
  EXPECT_TRUE(fs::exists(fonts / "0-fnt_stored.png"));
  EXPECT_TRUE(fs::exists(fonts / "2-fnt_rendered.png"));
  EXPECT_TRUE(fs::exists(fonts / "3.json"));
  EXPECT_FALSE(fs::exists(fonts / "3.png"));  // no sheet bytes, no image
  EXPECT_TRUE(fs::exists(fonts / "4-%2E.%2Fup.json"));
  std::string stored = ReadText(fonts / "0-fnt_stored.json");
  for (const char* member : {"\"fontName\": \"Times New Roman\"", "\"italic\": true",
                             "\"sheet\": \"0-fnt_stored.png\"", "\"code\": 255"}) {
    EXPECT_NE(stored.find(member), std::string::npos) << member << "\n" << stored;
  }
  // Glyph 47 is empty in the stored font, and empty glyphs are omitted from its JSON.
  EXPECT_EQ(stored.find("\"code\": 47"), std::string::npos);  // empty glyphs are left out
  // The font name's Latin-1 byte \xE9 must come out as its UTF-8 encoding, C3 A9, in the JSON. The
  // null slot appears as null in index.json.
  EXPECT_NE(ReadText(fonts / "3.json").find("caf\xC3\xA9"), std::string::npos);
  EXPECT_NE(ReadText(fonts / "index.json").find("null"), std::string::npos);
}

// The same fonts go through the real program: unpack, build, then a load that must equal the
// original. info must report the slot count, the empty slot, and the bare font's -1..128 range
// with its 0 x 4 sheet.
TEST(VpackFonts, UnpackBuildAndInfoThroughTheProgram) {
  ScratchFolder scratch;
  GameData game = AsLoaded(GameWithFonts());
  std::mt19937 rng(5);
  ASSERT_TRUE(SaveGameFile((scratch / "fonts.vgame").string(), game, rng));
  auto vpack = [&](const std::string& arguments) {
    return RunProgram(VPACK_BINARY, arguments, scratch.path());
  };
  RunResult unpack = vpack("unpack " + Quote((scratch / "fonts.vgame").string()) + " " +
                           Quote((scratch / "p").string()));
  ASSERT_EQ(unpack.status, 0) << unpack.err;
  RunResult build = vpack("build " + Quote((scratch / "p").string()) + " -o " +
                          Quote((scratch / "again.vgame").string()));
  ASSERT_EQ(build.status, 0) << build.err;
  GameData again;
  ASSERT_EQ(LoadGameFile((scratch / "again.vgame").string(), again), LoadFailure::None);
  EXPECT_EQ(again, game);

  RunResult info = vpack("info " + Quote((scratch / "again.vgame").string()));
  ASSERT_EQ(info.status, 0) << info.err;
  for (const char* line :
       {"fonts = 5\n",
        "fonts 0 = \"fnt_stored\" (font \"Times New Roman\" 12 italic, characters 48..49, "
        "sheet 3x3)\n",
        "fonts 1 = <empty>\n",
        "fonts 3 = \"\" (font \"caf\xC3\xA9\" 12, characters -1..128, "
        "sheet 0x4)\n"}) {
    EXPECT_NE(info.out.find(line), std::string::npos) << line << "\n" << info.out;
  }
}

// Each case is a font JSON that ReadProject must reject with a ProjectError whose text contains
// the given fragment. The cases cover a code above 255, a code given twice, a misspelled member,
// sizes with no sheet, a negative size, a sheet path outside fonts/, an unreadable image and an
// image whose size does not match.
TEST(VpackFonts, DamagedFontFilesSayWhere) {
  const std::string index = R"([{"name": "f", "file": "0-f.json"}])";
  struct Case {
    const char* json;
    const char* message;
  } cases[] = {
      {R"({"glyphs": [{"code": 256}]})",
       "fonts/0-f.json: glyphs[0].code: expected a character code from 0 to 255"},
      {R"({"glyphs": [{"code": 3}, {"code": 3, "x": 1}]})", "character 3 is given twice"},
      {R"({"glyphs": [{"code": 3, "wdith": 1}]})", "glyphs[0].wdith: unknown member"},
      {R"({"sheetWidth": 2, "sheetHeight": 2})", "fonts/0-f.json: sheet: missing"},
      {R"({"sheetWidth": -2})", "may not be negative"},
      {R"({"sheetWidth": 2, "sheetHeight": 2, "sheet": "../x.png"})",
       "sheet: expected the name of a file in fonts/ itself"},
      {R"({"sheetWidth": 2, "sheetHeight": 2, "sheet": "bad.png"})",
       "fonts/bad.png: not an image this tool can read"},
      {R"({"sheetWidth": 2, "sheetHeight": 3, "sheet": "good.png"})",
       "fonts/good.png: the image is 2x2, the font's sheet is 2x3"},
  };
  // A valid 2 x 2 sheet image, taken from a folder vpack wrote.
  ScratchFolder source;
  // The 2 x 2 PNG comes from vpack's own writer, so the only thing wrong in the last case is the
  // declared height of 3.
  GameData small;
  small.roomOrder = {0};
  CFont tiny;
  tiny.sheetWidth = 2;
  tiny.sheetHeight = 2;
  tiny.sheet = {1, 2, 3, 4};
  small.fonts.slots = {FontTable::Slot{"t", tiny}};
  WriteProject(small, source / "p");
  std::string goodPng = ReadText(source / "p" / "fonts" / "0-t.png");

  // Each case gets a fresh folder in which only 0-f.json differs. A case that loads without error
  // is recorded by ADD_FAILURE, and the remaining cases still run.
  for (const Case& c : cases) {
    ScratchFolder scratch;
    fs::path root = scratch / "p";
    WriteText(root / "game.json", R"({"roomOrder": [0]})");
    WriteText(root / "fonts" / "index.json", index);
    WriteText(root / "fonts" / "0-f.json", c.json);
    WriteText(root / "fonts" / "bad.png", "not a png");
    WriteText(root / "fonts" / "good.png", goodPng);
    try {
      ReadProject(root);
      ADD_FAILURE() << c.json << ": no error";
    } catch (const ProjectError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
          << c.json << ": " << error.what();
    }
  }
}

}  // namespace
}  // namespace vrun::test
