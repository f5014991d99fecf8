// Text drawn and measured by game code. The block font covers 32..90: every character is a
// solid 3 × 5 block in a 6 high line with advance 4, "B" sits one pixel right of its pen, and
// the space is 2 wide and draws nothing.
#include <gtest/gtest.h>

#include "graphics/graphics_fixture.h"
#include "graphics/text_drawing.h"
#include "resources/font_render.h"

namespace vrun::test {
namespace {

constexpr std::int32_t kRed = 0x0000FF, kBlue = 0xFF0000;

CFont BlockFont() {
  CFont font;
  font.name = "blocks";
  font.first = 32;
  font.last = 90;
  font.sheetWidth = 4;
  font.sheetHeight = 6;
  font.sheet.assign(24, 0);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 3; ++x)
      font.sheet[static_cast<std::size_t>(y * 4 + x)] = 255;
  }
  for (int c = 32; c <= 90; ++c) {
    RGlyph& glyph = font.glyphs[static_cast<std::size_t>(c)];
    glyph.width = c == ' ' ? 0 : 3;
    glyph.height = 6;
    glyph.advance = c == ' ' ? 2 : 4;
    glyph.offset = c == 'B' ? 1 : 0;
  }
  return font;
}

std::int32_t AddFont(testing::GameFixture& game, const std::string& name, CFont font) {
  const std::int32_t index = game.game.fonts.Add("", std::move(font));
  game.game.fonts.slots[static_cast<std::size_t>(index)]->name = name;
  return index;
}

// Measuring needs a game but no graphics.
class TextMeasuring : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetTextState();
    AddFont(game_, "fnt_blocks", BlockFont());
    game_.AddRoom("room_text", CRoom{});
    game_.Start();
  }
  void TearDown() override { ResetTextState(); }

  testing::GameFixture game_;
};

TEST_F(TextMeasuring, MeasuresInTheCurrentFont) {
  game_.Run("draw_set_font(fnt_blocks)");
  EXPECT_EQ(game_.Real("string_width('')"), 1);
  EXPECT_EQ(game_.Real("string_height('')"), 1);
  EXPECT_EQ(game_.Real("string_width('AB#ABC D')"), 18);
  EXPECT_EQ(game_.Real("string_height('A#B#C')"), 18);
  EXPECT_EQ(game_.Real("string_height('A\\#B')"), 6);
  // Reals are measured as their text: "3.50" and "3".
  EXPECT_EQ(game_.Real("string_width(3.5)"), 16);
  EXPECT_EQ(game_.Real("string_width(3)"), 4);
  // "AB " is 10 wide: wrapped at 12 the text makes two lines, 10 apart after the first.
  EXPECT_EQ(game_.Real("string_width_ext('AB AB', 10, 12)"), 10);
  EXPECT_EQ(game_.Real("string_height_ext('AB AB', 10, 12)"), 16);
  EXPECT_EQ(game_.Real("string_height_ext('AB AB', -1, 12)"), 12);
  EXPECT_EQ(game_.Real("string_width_ext('AB AB', 10, -1)"), 18);
  // Drawing without graphics does nothing.
  game_.Run(
      "draw_text(0, 0, 'A'); draw_text_ext_transformed_color(0, 0, 'A', 1, 1, 1, 1, 0,"
      " 0, 0, 0, 0, 1)");
  EXPECT_TRUE(game_.errors.empty());
}

TEST_F(TextMeasuring, StateFunctions) {
  game_.Run("draw_set_font(fnt_blocks); draw_set_halign(fa_right); draw_set_valign(fa_middle)");
  EXPECT_EQ(TextState().font, 0);
  EXPECT_EQ(TextState().halign, 2);
  EXPECT_EQ(TextState().valign, 1);
  game_.Run("draw_set_halign(5); draw_set_valign(-1); draw_set_font(7)");
  EXPECT_EQ(TextState().halign, 0);
  EXPECT_EQ(TextState().valign, 0);
  EXPECT_EQ(TextState().font, -1);
}

TEST_F(TextMeasuring, DefaultFontIsRenderedOnFirstUse) {
  const CFont& font = DefaultFont();
  if (font.name.empty()) GTEST_SKIP() << "no system font installed";
  EXPECT_EQ(font.name, "Arial");
  EXPECT_EQ(font.first, 32);
  EXPECT_EQ(font.last, 127);
  EXPECT_EQ(game_.Real("string_height('a')"), font.LineHeight());
  EXPECT_EQ(game_.Real("string_width('ab')"), font.Advance('a') + font.Advance('b'));
  EXPECT_GT(font.LineHeight(), 10);
}

class TextDrawingSdl : public GraphicsFixture {
 protected:
  void SetUp() override {
    ResetTextState();
    GraphicsFixture::SetUp();
    if (IsSkipped()) return;
    AddFont(game_, "fnt_blocks", BlockFont());
    Start();
    Run("draw_set_font(fnt_blocks); draw_set_color(c_white)");
  }
  void TearDown() override {
    GraphicsFixture::TearDown();
    ResetTextState();
  }

  // The columns of row `y` that are lit, as a string of '#' and '.'.
  std::string Row(const TBitmap32& picture, std::int32_t y) {
    std::string row;
    for (std::int32_t x = 0; x < kSize; ++x)
      row += ColourAt(picture, x, y) != 0 ? '#' : '.';
    return row;
  }
  std::string Column(const TBitmap32& picture, std::int32_t x) {
    std::string column;
    for (std::int32_t y = 0; y < kSize; ++y)
      column += ColourAt(picture, x, y) != 0 ? '#' : '.';
    return column;
  }
};

TEST_F(TextDrawingSdl, AlignsLinesAroundThePoint) {
  Run("draw_text(16, 0, 'AB');"
      "draw_set_halign(fa_center); draw_text(16, 6, 'AB');"
      "draw_set_halign(fa_right); draw_text(16, 12, 'AB');"
      "draw_set_halign(fa_left); draw_set_valign(fa_middle); draw_text(0, 24, 'A#A');"
      "draw_set_valign(fa_bottom); draw_text(4, 32, 'A#A#A');"
      "draw_set_valign(5); draw_set_halign(5); draw_text(28, 28, 'A')");
  const TBitmap32 picture = Picture();
  // "B" is drawn one pixel right of its pen: pen 20 puts it at 21..23.
  EXPECT_EQ(Row(picture, 0), "................###..###........");
  EXPECT_EQ(Row(picture, 6), "............###..###............");
  EXPECT_EQ(Row(picture, 12), "........###..###................");
  // Two lines 6 high around y 24: 24 − 12 div 2 = 18; three lines above y 32 start at 14.
  EXPECT_EQ(Column(picture, 0), "..................#####.#####...");
  EXPECT_EQ(Column(picture, 4), "..............#####.#####.#####.");
  // Any other alignment value is left and top.
  EXPECT_EQ(Row(picture, 28).substr(28), "###.");
  EXPECT_TRUE(MatchesGolden(picture, "text_alignments"));
}

TEST_F(TextDrawingSdl, MarksWrappingAndNumbers) {
  Run("draw_text(0, 0, 'A\\#A');"
      "draw_text(0, 6, 3.5);"
      "draw_text_ext(20, 0, 'AB A', 8, 9)");
  const TBitmap32 picture = Picture();
  // "\#" keeps the "#" on the line: three characters.
  EXPECT_EQ(Row(picture, 0).substr(0, 12), "###.###.###.");
  EXPECT_EQ(Row(picture, 6).substr(0, 17), "###.###.###.###..");
  // "AB " is 10 wide, so at 9 it is a line by itself; the next line is 8 lower.
  EXPECT_EQ(Column(picture, 20).substr(0, 16), "#####...#####...");
  EXPECT_EQ(Column(picture, 24).substr(0, 16), "................");
  EXPECT_EQ(Column(picture, 25).substr(0, 16), "#####...........");
}

TEST_F(TextDrawingSdl, TransformedText) {
  Run("draw_text_transformed(2, 2, 'AB', 2, 1, 0);"
      "draw_text_transformed(4, 30, 'A', 1, 2, 90);"
      "draw_set_halign(fa_right); draw_text_transformed(30, 18, 'A', 1, 1, 90)");
  const TBitmap32 picture = Picture();
  // Scaled 2 across: "A" covers 2..7 and "B" (pen 10, offset 1 × 2) 12..17.
  EXPECT_EQ(Row(picture, 2).substr(0, 20), "..######....######..");
  // Turned 90° counter-clockwise around the pen: the text runs upwards from (4, 30) and its
  // height (scaled 2) lies to the right, so the block covers x 4..13, y 28..30.
  EXPECT_EQ(Column(picture, 4).substr(24), "....###.");
  EXPECT_EQ(Column(picture, 13).substr(24), "....###.");
  // (Column 14 takes a blend of the last inked texel row: sprites draw filtered.)
  EXPECT_EQ(Row(picture, 29).substr(0, 14), "....##########");
  // Right-aligned and turned: the pen starts 4 below the point (y 22), so the block is at
  // y 20..22, its line reaching up to the point.
  EXPECT_EQ(Column(picture, 30).substr(16, 8), "....###.");
  EXPECT_TRUE(MatchesGolden(picture, "text_transformed"));
}

TEST_F(TextDrawingSdl, GradientRunsAlongEachLine) {
  Run("draw_set_alpha(0.2); draw_text_color(0, 0, 'AAAA#A', c_red, c_blue, c_blue, c_red, 1)");
  const TBitmap32 picture = Picture();
  // The given alpha replaces the drawing alpha; the first character starts red, the last
  // ends blue, and the second line starts over.
  const Bgra first = picture.Pixel(0, 2), last = picture.Pixel(14, 2), next = picture.Pixel(0, 8);
  EXPECT_GT(first.r, 200);
  EXPECT_LT(first.b, 40);
  EXPECT_GT(last.b, 200);
  EXPECT_LT(last.r, 40);
  EXPECT_GT(next.r, 200);
  EXPECT_TRUE(MatchesGolden(picture, "text_gradient"));
}

TEST_F(TextDrawingSdl, PlainTextUsesTheDrawingColourAndAlpha) {
  Run("draw_set_color(c_red); draw_set_alpha(0.5); draw_text(0, 0, 'A')");
  const Bgra pixel = Picture().Pixel(1, 1);
  EXPECT_NEAR(pixel.r, 128, 1);
  EXPECT_EQ(pixel.g, 0);
  EXPECT_EQ(pixel.b, 0);
}

TEST_F(TextDrawingSdl, DefaultFontDraws) {
  if (DefaultFont().name.empty()) GTEST_SKIP() << "no system font installed";
  Run("draw_set_font(-1); draw_text(2, 2, 'W')");
  const TBitmap32 picture = Picture();
  int lit = 0;
  for (std::int32_t y = 0; y < kSize; ++y) {
    for (std::int32_t x = 0; x < kSize; ++x)
      lit += ColourAt(picture, x, y) != 0 ? 1 : 0;
  }
  EXPECT_GT(lit, 10);
  // Nothing above or left of the point.
  EXPECT_EQ(Row(picture, 0), std::string(kSize, '.'));
  EXPECT_EQ(Column(picture, 0), std::string(kSize, '.'));
}

class TextSpriteFontSdl : public GraphicsFixture {
 protected:
  void SetUp() override {
    ResetTextState();
    GraphicsFixture::SetUp();
    if (IsSkipped()) return;
    const std::int32_t sprite = AddSprite(
        "spr_letters",
        {PictureOf(2, 2, {kRed, kRed, kRed, kRed}), PictureOf(2, 2, {kBlue, kBlue, kBlue, kBlue})},
        1, 1);
    CFont font;
    MakeSpriteFont(font, game_.game.sprites.Get(sprite), sprite, 65, false, 1);
    AddFont(game_, "fnt_letters", std::move(font));
    Start();
  }
  void TearDown() override {
    GraphicsFixture::TearDown();
    ResetTextState();
  }
};

TEST_F(TextSpriteFontSdl, DrawsFramesAtThePen) {
  Run("draw_set_font(fnt_letters); draw_set_color(c_white); draw_text(4, 4, 'ABCA')");
  const TBitmap32 picture = Picture();
  // Frames are placed by their top left, whatever the sprite's origin; each advances 3. "C"
  // has no frame and draws nothing, but the pen still moves.
  EXPECT_TRUE(HasColour(picture, 4, 4, kRed));
  EXPECT_TRUE(HasColour(picture, 5, 5, kRed));
  EXPECT_TRUE(HasColour(picture, 7, 4, kBlue));
  EXPECT_EQ(ColourAt(picture, 10, 4), 0);
  EXPECT_TRUE(HasColour(picture, 13, 4, kRed));
  EXPECT_EQ(ColourAt(picture, 3, 3), 0);
}

}  // namespace
}  // namespace vrun::test
