// Making fonts at run time: a system font rendered into a glyph sheet, and a sprite font whose
// characters are a sprite's frames. The sheet layout and its coverage rule are fixed; the
// rasteriser behind them is the platform's.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/font_face.h"
#include "resources/font.h"
#include "resources/sprite.h"

namespace vrun {

// Largest pixel em size a rendered font gets; bigger sizes are drawn at this size, which
// keeps the sheet of a full 256-character range within a few tens of megabytes.
inline constexpr int kMaxFontPixelSize = 400;

// The pixel em size of a point size on the 96-dots-per-inch screen fonts were made for:
// size * 96 / 72, rounded to the nearest (halves up). Zero and negative sizes count by their
// magnitude; the result is at least 1 and at most kMaxFontPixelSize.
int FontPixelSize(std::int32_t pointSize);

// One character as the sheet layout sees it: its spacing when the rasteriser gives it,
// else only its text width.
struct RLayoutChar {
  std::optional<GlyphSpacing> spacing;
  int textWidth = 0;
};

struct RSheetLayout {
  std::array<RGlyph, kFontCharCount> glyphs{};
  std::int32_t sheetWidth = 0;
  std::int32_t sheetHeight = 0;
};

// Lays the characters first..last (already within 0..255) out in rows of a square-ish sheet
// whose width starts at 128 and doubles until it is at least the sheet's height.
RSheetLayout LayoutGlyphSheet(const std::array<RLayoutChar, kFontCharCount>& chars, int first,
                              int last, int lineHeight, bool italic);

// The font rendered from the system font (name in Windows-1252) into a sheet. False when no
// font at all is installed; `font` is then left as it was.
bool RenderSystemFont(CFont& font, const std::string& name, std::int32_t size, bool bold,
                      bool italic, std::int32_t first, std::int32_t last);

// The font made from a sprite's frames (sprite index `spriteIndex`); a missing sprite (null)
// leaves the font at its defaults.
void MakeSpriteFont(CFont& font, const CSprite* sprite, std::int32_t spriteIndex,
                    std::int32_t first, bool proportional, std::int32_t separation);

}  // namespace vrun
