// The point-to-pixel size rule and the layout of characters in a glyph sheet.
#include <algorithm>
#include <cstdlib>

#include "resources/font_render.h"

namespace vrun {

int FontPixelSize(std::int32_t pointSize) {
  std::int64_t points = std::llabs(std::int64_t{pointSize});
  std::int64_t pixels = (points * 96 * 2 + 72) / (72 * 2);
  return static_cast<int>(std::clamp<std::int64_t>(pixels, 1, kMaxFontPixelSize));
}

namespace {

// Cell width, advance and offset of one character.
struct CellShape {
  std::int32_t width;
  std::int32_t advance;
  std::int32_t offset;
};

CellShape ShapeOf(const RLayoutChar& c, int lineHeight, bool italic) {
  if (c.spacing) {
    return {c.spacing->ink + 1, c.spacing->Advance(), c.spacing->before};
  }
  // Without spacing an italic character may lean past its width: give it half a line more.
  std::int32_t width = italic ? lineHeight / 2 + c.textWidth + 2 : c.textWidth + 1;
  return {width, c.textWidth, 0};
}

}  // namespace

RSheetLayout LayoutGlyphSheet(const std::array<RLayoutChar, kFontCharCount>& chars, int first,
                              int last, int lineHeight, bool italic) {
  first = std::max(first, 0);
  last = std::min(last, kFontCharCount - 1);
  RSheetLayout layout;
  // Widths and heights come from the rasteriser at a bounded pixel size, so 64 bits cannot
  // overflow; the width stops doubling as soon as one row holds every cell.
  for (std::int64_t sheetWidth = 128;; sheetWidth *= 2) {
    std::int64_t x = 0;
    std::int64_t rowTop = 0;
    for (int c = first; c <= last; ++c) {
      CellShape shape = ShapeOf(chars[static_cast<std::size_t>(c)], lineHeight, italic);
      if (x > 0 && x + shape.width >= sheetWidth) {
        rowTop += lineHeight + 1;
        x = 0;
      }
      RGlyph& glyph = layout.glyphs[static_cast<std::size_t>(c)];
      glyph = {static_cast<std::int32_t>(x),
               static_cast<std::int32_t>(rowTop),
               shape.width,
               lineHeight,
               shape.advance,
               shape.offset};
      x += shape.width + 1;
    }
    std::int64_t sheetHeight = rowTop + lineHeight + 1;
    if (sheetWidth >= sheetHeight) {
      layout.sheetWidth = static_cast<std::int32_t>(sheetWidth);
      layout.sheetHeight = static_cast<std::int32_t>(sheetHeight);
      return layout;
    }
  }
}

}  // namespace vrun
