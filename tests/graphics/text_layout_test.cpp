// Splitting texts into lines and measuring them, on a font with simple metrics: every
// character 10 wide except the space (5), "-" (6), "i" (4) and "~" (0); lines 20 high.
#include "graphics/text_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vrun {
namespace {

CFont MetricFont() {
  CFont font;
  font.first = 32;
  font.last = 127;
  for (int c = 32; c <= 127; ++c) {
    RGlyph& glyph = font.glyphs[static_cast<std::size_t>(c)];
    glyph.width = 10;
    glyph.height = 20;
    glyph.advance = c == ' ' ? 5 : c == '-' ? 6 : c == 'i' ? 4 : c == '~' ? 0 : 10;
  }
  return font;
}

using Lines = std::vector<std::string>;

struct SplitCase {
  std::string text;
  double width;
  Lines lines;
};

TEST(TextLayout, SplitsAtMarksAndBreaks) {
  const CFont font = MetricFont();
  const SplitCase cases[] = {
      {"", -1, {}},
      {"a#b", -1, {"a", "b"}},
      {"a\\#b", -1, {"a#b"}},
      {"a\\b", -1, {"a\\b"}},
      {"a##b", -1, {"a", "", "b"}},
      {"a#", -1, {"a"}},
      {"#", -1, {""}},
      {"a\nb\n", -1, {"a", "b"}},
      {"a\r\nb", -1, {"a", "b"}},
      {"a\rb", -1, {"a", "b"}},
      {"a\n\rb", -1, {"a", "", "b"}},
      {"a\r\n\r\nb", -1, {"a", "", "b"}},
  };
  for (const SplitCase& c : cases)
    EXPECT_EQ(SplitTextLines(c.text, font, c.width), c.lines) << "text \"" << c.text << "\"";
}

TEST(TextLayout, WrapsByWords) {
  const CFont font = MetricFont();
  const SplitCase cases[] = {
      // "aa " is 25 wide: two such words fit in 50 and the third does not.
      {"aa aa aa", 50, {"aa aa ", "aa"}},
      // The trailing space counts: "aa aa " is 50, so nothing more joins at 55.
      {"aa aa aa", 55, {"aa aa ", "aa"}},
      {"aa aa aa", 70, {"aa aa aa"}},
      // A hyphen ends a word and stays with it.
      {"ab-cd-ef", 40, {"ab-", "cd-", "ef"}},
      {"ab-cd-ef", 52, {"ab-cd-", "ef"}},
      // A word wider than the width stands alone, uncut (150 against 100).
      {"a aaaaaaaaaaaaaaa b", 100, {"a ", "aaaaaaaaaaaaaaa ", "b"}},
      // Width 0 puts every word on its own line; an empty piece is still a line.
      {"a b##c", 0, {"a ", "b", "", "c"}},
      {"aa aa#aa", 100, {"aa aa", "aa"}},
      // Negative widths do not wrap.
      {"aa aa aa", -1, {"aa aa aa"}},
  };
  for (const SplitCase& c : cases) {
    EXPECT_EQ(SplitTextLines(c.text, font, c.width), c.lines)
        << "text \"" << c.text << "\" at " << c.width;
  }
}

TEST(TextLayout, FullLineTakesNoMoreWords) {
  // "~" is 0 wide: it would still fit on a line exactly as wide as the width, but a line takes
  // further words only while it is narrower than the width.
  const CFont font = MetricFont();
  EXPECT_EQ(SplitTextLines("aa ~", font, 25), (Lines{"aa ", "~"}));
  EXPECT_EQ(SplitTextLines("aa ~", font, 26), (Lines{"aa ~"}));
}

TEST(TextLayout, Measures) {
  const CFont font = MetricFont();
  EXPECT_EQ(TextBlockWidth({}, font), 1);
  EXPECT_EQ(TextBlockWidth({""}, font), 1);
  EXPECT_EQ(TextBlockWidth({"ab", "abc i"}, font), 39);
  EXPECT_EQ(TextBlockHeight(0, font, -1), 1);
  EXPECT_EQ(TextBlockHeight(1, font, 50), 20);
  EXPECT_EQ(TextBlockHeight(3, font, -1), 60);
  EXPECT_EQ(TextBlockHeight(3, font, 7), 34);
  EXPECT_EQ(TextBlockHeight(2, font, 0), 20);
  EXPECT_EQ(LineSeparation(font, -5), 20);
  EXPECT_EQ(LineSeparation(font, 0), 0);
}

}  // namespace
}  // namespace vrun
