// Sprite fonts: each character is one frame of a sprite, spaced by the frame's inked columns
// (proportional) or by the sprite's width.
#include <algorithm>
#include <limits>

#include "resources/font_render.h"

namespace vrun {

void MakeSpriteFont(CFont& font, const CSprite* sprite, std::int32_t spriteIndex,
                    std::int32_t first, bool proportional, std::int32_t separation) {
  font = CFont{};
  if (!sprite) return;
  font.sprite = spriteIndex;
  font.first = std::clamp<std::int32_t>(first, 0, kFontCharCount - 1);
  std::int64_t last = std::int64_t{font.first} + sprite->Count() - 1;
  font.last = static_cast<std::int32_t>(std::min<std::int64_t>(last, kFontCharCount - 1));
  std::int32_t width = sprite->Width();
  std::int32_t height = sprite->Height();
  for (int c = font.first; c <= font.last; ++c) {
    const TBitmap32& frame = sprite->frames[static_cast<std::size_t>(c - font.first)];
    // An automatic box lies inside the frame, so its left edge negates safely.
    RBox box = proportional ? AutomaticBox(frame, 0) : RBox{0, 0, width, height};
    RGlyph& glyph = font.glyphs[static_cast<std::size_t>(c)];
    glyph.width = width;
    glyph.height = height;
    // The separation comes from game code: saturate rather than wrap.
    std::int64_t advance = std::int64_t{box.right} + separation - box.left;
    glyph.advance = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(advance, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()));
    glyph.offset = -box.left;
  }
}

}  // namespace vrun
