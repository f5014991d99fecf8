// The font record and its checks, the metric queries, the sheet layout and sprite fonts.
#include "resources/font.h"

#include <gtest/gtest.h>

#include "resources/font_render.h"

namespace vrun {
namespace {

// A small stored font: characters 65..67 in a 4 x 2 sheet.
CFont SmallFont() {
  CFont font;
  font.name = "Arial";
  font.size = 10;
  font.bold = true;
  font.first = 65;
  font.last = 67;
  font.glyphs[65] = {0, 0, 1, 2, 5, 0};
  font.glyphs[66] = {1, 0, 2, 2, 6, -1};
  font.glyphs[67] = {3, 0, 1, 2, 7, 1};
  font.sheetWidth = 4;
  font.sheetHeight = 2;
  font.sheet = {0, 10, 20, 30, 40, 50, 60, 255};
  return font;
}

Bytes RecordOf(const CFont& font) {
  CStream stream;
  WriteFontRecord(stream, font);
  return stream.Content();
}

// Offsets into a record of SmallFont: version 0, name 4..12, sheet size after the glyph table.
constexpr std::size_t kSheetSizeAt = 4 + 4 + 5 + 4 * 5 + 256 * 6 * 4;

void PutInteger(Bytes& record, std::size_t at, std::int32_t value) {
  CStream stream(std::move(record));
  stream.Seek(at);
  stream.WriteInteger(value);
  record = stream.TakeContent();
}

TEST(FontRecord, ReadsBackWhatWasWritten) {
  CFont font = SmallFont();
  CStream stream(RecordOf(font));
  CFont read;
  read.texture = 5;  // reading resets every field first
  ASSERT_EQ(ReadFontRecord(stream, read), FontRecordError::None);
  EXPECT_EQ(read, font);
  EXPECT_EQ(stream.Remaining(), 0u);
}

TEST(FontRecord, DamagedRecordsAreRejected) {
  struct Case {
    const char* what;
    std::int32_t version, width, height;
    FontRecordError expected;
  } cases[] = {
      {"version 700", 700, 4, 2, FontRecordError::WrongVersion},
      {"size beyond the sheet's bytes", 800, 5, 2, FontRecordError::BadSheet},
      {"negative width", 800, -4, 0, FontRecordError::BadSheet},
      {"both negative", 800, -4, -2, FontRecordError::BadSheet},  // product would be positive
      {"huge size", 800, 0x7FFFFFFF, 0x7FFFFFFF, FontRecordError::BadSheet},
  };
  for (const Case& c : cases) {
    Bytes record = RecordOf(SmallFont());
    PutInteger(record, 0, c.version);
    PutInteger(record, kSheetSizeAt, c.width);
    PutInteger(record, kSheetSizeAt + 4, c.height);
    CStream stream(record);
    CFont read;
    EXPECT_EQ(ReadFontRecord(stream, read), c.expected) << c.what;
  }
}

TEST(FontRecord, ExtraSheetBytesAreIgnoredAndShortDataThrows) {
  CFont font = SmallFont();
  font.sheetWidth = 3;  // the sub-stream still holds 8 bytes: the first 6 are the sheet
  CStream stream(RecordOf(font));
  CFont read;
  ASSERT_EQ(ReadFontRecord(stream, read), FontRecordError::None);
  EXPECT_EQ(read.sheet, (Bytes{0, 10, 20, 30, 40, 50}));

  Bytes cut = RecordOf(SmallFont());
  cut.resize(cut.size() - 3);
  CStream shortStream(cut);
  EXPECT_THROW(ReadFontRecord(shortStream, read), StreamError);
}

TEST(FontMetrics, AdvanceFallsBackToSpaceThenFirst) {
  CFont font;
  for (int c = 0; c < kFontCharCount; ++c)
    font.glyphs[static_cast<std::size_t>(c)].advance = 1000 + c;
  struct Case {
    std::int32_t first, last;
    int c;
    std::int32_t advance;
  } cases[] = {
      {65, 90, 'a', 1065},   // 32 outside the range: the first character's advance
      {65, 90, 'M', 1077},   // inside
      {32, 127, 200, 1032},  // the space's advance
      {32, 127, -7, 1032},  {-40, 10, 5, 1005},  // ranges reaching outside 0..255 are clamped
      {-40, 10, 20, 1000},  {300, 400, 7, 1255},
      {70, 60, 65, 1070},  // an empty range still falls back to its first character
  };
  for (const Case& c : cases) {
    font.first = c.first;
    font.last = c.last;
    EXPECT_EQ(font.Advance(c.c), c.advance) << c.first << ".." << c.last << " char " << c.c;
  }
}

TEST(FontMetrics, TextWidthAndLineHeight) {
  CFont font = SmallFont();
  EXPECT_EQ(font.TextWidth(""), 0);
  EXPECT_EQ(font.TextWidth("ABCA"), 5 + 6 + 7 + 5);
  EXPECT_EQ(font.TextWidth("Z\xE9"), 5 + 5);  // 8-bit codes count as unsigned
  EXPECT_EQ(font.LineHeight(), 2);
  EXPECT_TRUE(font.CellInSheet('B'));
  font.glyphs['B'].x = 3;  // now reaches one column past the sheet
  EXPECT_FALSE(font.CellInSheet('B'));
  font.glyphs['B'] = {0x7FFFFFFF, 0, 0x7FFFFFFF, 1, 0, 0};
  EXPECT_FALSE(font.CellInSheet('B'));
}

// Characters with spacing of `ink` columns and one column either side.
std::array<RLayoutChar, kFontCharCount> InkedChars(int ink) {
  std::array<RLayoutChar, kFontCharCount> chars{};
  for (RLayoutChar& c : chars)
    c.spacing = GlyphSpacing{1, ink, 1};
  return chars;
}

TEST(FontLayout, CellsGoInRowsOfTheSheet) {
  // Cells 11 wide at 12 per step: 10 fit in 128 (the 11th would end at 131 >= 128).
  RSheetLayout layout = LayoutGlyphSheet(InkedChars(10), 32, 53, 15, false);
  EXPECT_EQ(layout.sheetWidth, 128);
  EXPECT_EQ(layout.sheetHeight, 2 * 16 + 16);
  EXPECT_EQ(layout.glyphs[32], (RGlyph{0, 0, 11, 15, 12, 1}));
  EXPECT_EQ(layout.glyphs[41], (RGlyph{108, 0, 11, 15, 12, 1}));
  EXPECT_EQ(layout.glyphs[42], (RGlyph{0, 16, 11, 15, 12, 1}));
  EXPECT_EQ(layout.glyphs[53], (RGlyph{12, 32, 11, 15, 12, 1}));
  EXPECT_EQ(layout.glyphs[31], RGlyph{});
  EXPECT_EQ(layout.glyphs[54], RGlyph{});
}

TEST(FontLayout, CharactersWithoutSpacingUseTheirTextWidth) {
  std::array<RLayoutChar, kFontCharCount> chars{};
  chars['a'].textWidth = 7;
  chars['b'].spacing = GlyphSpacing{-2, 5, 3};
  RSheetLayout upright = LayoutGlyphSheet(chars, 'a', 'b', 10, false);
  EXPECT_EQ(upright.glyphs['a'], (RGlyph{0, 0, 8, 10, 7, 0}));
  EXPECT_EQ(upright.glyphs['b'], (RGlyph{9, 0, 6, 10, 6, -2}));
  // Italic characters without spacing get half a line of room to lean into.
  RSheetLayout italic = LayoutGlyphSheet(chars, 'a', 'b', 10, true);
  EXPECT_EQ(italic.glyphs['a'], (RGlyph{0, 0, 5 + 7 + 2, 10, 7, 0}));
  EXPECT_EQ(italic.glyphs['b'].x, 15);
}

TEST(FontLayout, SheetWidthDoublesUntilItIsNoNarrowerThanTall) {
  struct Case {
    int ink, lineHeight, first, last;
    std::int32_t width;
  } cases[] = {
      {10, 15, 32, 32, 128},   // a single cell
      {10, 200, 65, 65, 256},  // one line taller than 128
      {40, 60, 0, 255, 1024},  // a large font over the whole range
      {1, 3, 300, -5, 128},    // an empty range: one empty row
  };
  for (const Case& c : cases) {
    RSheetLayout layout = LayoutGlyphSheet(InkedChars(c.ink), c.first, c.last, c.lineHeight, false);
    EXPECT_EQ(layout.sheetWidth, c.width) << c.ink << " " << c.lineHeight;
    EXPECT_GE(layout.sheetWidth, layout.sheetHeight);
  }
}

TEST(FontLayout, PointSizesBecomePixels) {
  struct Case {
    std::int32_t points;
    int pixels;
  } cases[] = {{12, 16}, {10, 13},  {8, 11},    {9, 12},    {1, 1},
               {0, 1},   {-12, 16}, {300, 400}, {301, 400}, {-2147483647 - 1, 400}};
  for (const Case& c : cases)
    EXPECT_EQ(FontPixelSize(c.points), c.pixels) << c.points;
}

// A sprite of `count` frames, 6 x 4, each frame inked from column f to column f + 1.
CSprite StripedSprite(int count) {
  CSprite sprite;
  for (int f = 0; f < count; ++f) {
    TBitmap32 frame = *TBitmap32::Create(6, 4);
    frame.SetPixel(f, 1, Bgra{0, 0, 0, 255});
    frame.SetPixel(f + 1, 2, Bgra{0, 0, 0, 1});
    sprite.frames.push_back(std::move(frame));
  }
  return sprite;
}

TEST(SpriteFont, CoversOneCharacterPerFrameUpTo255) {
  struct Case {
    int frames;
    std::int32_t first, wantFirst, wantLast;
  } cases[] = {
      {3, 250, 250, 252}, {3, 254, 254, 255}, {3, -10, 0, 2}, {3, 999, 255, 255}, {0, 40, 40, 39}};
  for (const Case& c : cases) {
    CSprite sprite = StripedSprite(c.frames);
    CFont font;
    MakeSpriteFont(font, &sprite, 4, c.first, false, 0);
    EXPECT_EQ(font.sprite, 4);
    EXPECT_EQ(font.first, c.wantFirst) << c.first;
    EXPECT_EQ(font.last, c.wantLast) << c.first;
    EXPECT_TRUE(font.sheet.empty());
    EXPECT_EQ(font.sheetWidth, 0);
  }
}

TEST(SpriteFont, SpacingFromTheFramesInkOrTheSpriteWidth) {
  CSprite sprite = StripedSprite(3);
  CFont proportional;
  MakeSpriteFont(proportional, &sprite, 0, 'a', true, 2);
  // Frame 1 is inked in columns 1..2: box left 1, right 2.
  EXPECT_EQ(proportional.glyphs['b'], (RGlyph{0, 0, 6, 4, 2 + 2 - 1, -1}));
  EXPECT_EQ(proportional.glyphs['a'].advance, 1 + 2 - 0);
  EXPECT_EQ(proportional.LineHeight(), 4);

  CFont fixed;
  MakeSpriteFont(fixed, &sprite, 0, 'a', false, -1);
  EXPECT_EQ(fixed.glyphs['b'], (RGlyph{0, 0, 6, 4, 6 - 1, 0}));

  // A blank frame's automatic box is (width-1, height-1, 0, 0).
  sprite.frames[2].Fill(Bgra{});
  MakeSpriteFont(proportional, &sprite, 0, 'a', true, 0);
  EXPECT_EQ(proportional.glyphs['c'].advance, 0 - 5);
  EXPECT_EQ(proportional.glyphs['c'].offset, -5);
}

TEST(SpriteFont, MissingSpriteLeavesTheDefaults) {
  CFont font = SmallFont();
  MakeSpriteFont(font, nullptr, 3, 65, true, 1);
  EXPECT_EQ(font, CFont{});
}

}  // namespace
}  // namespace vrun
