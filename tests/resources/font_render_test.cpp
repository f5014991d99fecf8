// Rendering system fonts into glyph sheets: the layout numbers for a known font, the range
// clamping, the sheet growing for large fonts, and the sheet's coverage against the glyphs'.
#include <gtest/gtest.h>

#include "platform/font_face.h"
#include "resources/font_render.h"

namespace vrun {
namespace {

TEST(FontRender, ArialTwelvePointLayout) {
  CFont font;
  ASSERT_TRUE(RenderSystemFont(font, "Arial", 12, false, false, 32, 127));
  EXPECT_EQ(font.name, "Arial");
  EXPECT_EQ(font.size, 12);
  EXPECT_EQ(font.first, 32);
  EXPECT_EQ(font.last, 127);
  EXPECT_EQ(font.sheetWidth, 256);
  EXPECT_EQ(font.sheetHeight, 76);
  EXPECT_EQ(font.LineHeight(), 18);  // 16 pixels to the em
  EXPECT_EQ(font.glyphs[' '], (RGlyph{0, 0, 1, 18, 4, 0}));
  EXPECT_EQ(font.glyphs['A'], (RGlyph{49, 19, 12, 18, 11, 0}));
  EXPECT_EQ(font.glyphs['j'], (RGlyph{248, 38, 5, 18, 4, -1}));
  EXPECT_EQ(font.glyphs[31], RGlyph{});
  EXPECT_EQ(font.glyphs[128], RGlyph{});
  EXPECT_EQ(font.TextWidth("Hello"), 38);
  EXPECT_TRUE(font.WantsTexture());
}

TEST(FontRender, RangesAreClampedAndRenderingRepeats) {
  CFont font;
  ASSERT_TRUE(RenderSystemFont(font, "Courier New", 10, true, true, -5, 300));
  EXPECT_EQ(font.first, 0);
  EXPECT_EQ(font.last, 255);
  for (int c = 0; c < kFontCharCount; ++c)
    EXPECT_TRUE(font.CellInSheet(c)) << c;
  // Metric-compatible: every character of a monospaced font advances alike.
  EXPECT_EQ(font.Advance('i'), font.Advance('W'));
  CFont again;
  ASSERT_TRUE(RenderSystemFont(again, "Courier New", 10, true, true, -5, 300));
  EXPECT_EQ(again, font);
}

TEST(FontRender, LargeFontsWidenTheSheet) {
  CFont font;
  ASSERT_TRUE(RenderSystemFont(font, "Times New Roman", 72, false, false, 0, 255));
  EXPECT_GE(font.sheetWidth, font.sheetHeight);
  EXPECT_GT(font.sheetWidth, 128);
  EXPECT_EQ(font.sheetWidth & (font.sheetWidth - 1), 0);  // 128 doubled
}

// Where characters do not overlap the two passes agree, and the sheet holds each glyph's own
// coverage at its cell, with nothing outside the cells.
TEST(FontRender, SheetHoldsTheGlyphCoverage) {
  CFont font;
  ASSERT_TRUE(RenderSystemFont(font, "Arial", 12, false, false, 'A', 'Z'));
  std::optional<SystemFontFile> file = FindSystemFont("Arial", false, false);
  ASSERT_TRUE(file);
  std::unique_ptr<CFontFace> face = CFontFace::Open(*file, 16);
  ASSERT_TRUE(face);

  Bytes expected(font.sheet.size(), 0);
  for (int c = 'A'; c <= 'Z'; ++c) {
    std::optional<GlyphCoverage> glyph = face->Render(static_cast<std::uint8_t>(c));
    ASSERT_TRUE(glyph);
    const RGlyph& cell = font.glyphs[static_cast<std::size_t>(c)];
    for (int row = 0; row < glyph->height; ++row) {
      for (int column = 0; column < glyph->width; ++column) {
        int x = cell.x + column;  // the ink starts at the cell's left edge
        int y = cell.y + face->Ascent() - glyph->top + row;
        ASSERT_TRUE(x >= cell.x && x < cell.x + cell.width && y >= cell.y &&
                    y < cell.y + cell.height)
            << char(c);
        expected[static_cast<std::size_t>(y * font.sheetWidth + x)] =
            glyph->alpha[static_cast<std::size_t>(row * glyph->width + column)];
      }
    }
  }
  EXPECT_EQ(font.sheet, expected);
}

}  // namespace
}  // namespace vrun
