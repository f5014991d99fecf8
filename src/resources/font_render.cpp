// Rendering a system font into a glyph sheet. The coverage comes from two passes, as on the
// system the games were made for: white characters on black, then black on white, combined
// as (first - second + 255) / 2. With a plain grey-scale rasteriser both passes agree and the
// result is the glyph's own coverage; where neighbouring characters overlap the passes blend
// differently and the rule decides.
#include <string>

#include "platform/font_match.h"
#include "platform/text_encoding.h"
#include "resources/font_render.h"

namespace vrun {

namespace {

// One grey surface of the sheet's size.
struct Surface {
  std::int64_t width = 0;
  std::int64_t height = 0;
  Bytes pixels;

  Surface(std::int64_t w, std::int64_t h, std::uint8_t fill)
      : width(w), height(h), pixels(static_cast<std::size_t>(w * h), fill) {}

  // Blends `ink` over the surface with the glyph's coverage, clipped to the surface.
  void Draw(const GlyphCoverage& glyph, std::int64_t penX, std::int64_t baseline,
            std::uint8_t ink) {
    for (int row = 0; row < glyph.height; ++row) {
      std::int64_t y = baseline - glyph.top + row;
      if (y < 0 || y >= height) continue;
      for (int column = 0; column < glyph.width; ++column) {
        std::int64_t x = penX + glyph.left + column;
        if (x < 0 || x >= width) continue;
        unsigned alpha = glyph.alpha[static_cast<std::size_t>(row * glyph.width + column)];
        std::uint8_t& pixel = pixels[static_cast<std::size_t>(y * width + x)];
        pixel = static_cast<std::uint8_t>((ink * alpha + pixel * (255 - alpha) + 127) / 255);
      }
    }
  }
};

}  // namespace

bool RenderSystemFont(CFont& font, const std::string& name, std::int32_t size, bool bold,
                      bool italic, std::int32_t first, std::int32_t last) {
  std::optional<SystemFontFile> file = FindSystemFont(Cp1252ToUtf8(name), bold, italic);
  if (!file) return false;
  std::unique_ptr<CFontFace> face = CFontFace::Open(*file, FontPixelSize(size));
  if (!face) return false;

  CFont made;
  made.name = name;
  made.size = size;
  made.bold = bold;
  made.italic = italic;
  made.first = std::max<std::int32_t>(first, 0);
  made.last = std::min<std::int32_t>(last, kFontCharCount - 1);

  int lineHeight = face->LineHeight();
  std::array<RLayoutChar, kFontCharCount> chars{};
  for (int c = made.first; c <= made.last; ++c) {
    RLayoutChar& layoutChar = chars[static_cast<std::size_t>(c)];
    layoutChar.spacing = face->Spacing(static_cast<std::uint8_t>(c));
  }
  RSheetLayout layout = LayoutGlyphSheet(chars, made.first, made.last, lineHeight, italic);
  made.glyphs = layout.glyphs;
  made.sheetWidth = layout.sheetWidth;
  made.sheetHeight = layout.sheetHeight;

  Surface whiteOnBlack(layout.sheetWidth, layout.sheetHeight, 0);
  Surface blackOnWhite(layout.sheetWidth, layout.sheetHeight, 255);
  for (int c = made.first; c <= made.last; ++c) {
    std::optional<GlyphCoverage> glyph = face->Render(static_cast<std::uint8_t>(c));
    if (!glyph) continue;
    const RGlyph& cell = made.glyphs[static_cast<std::size_t>(c)];
    std::int64_t penX = std::int64_t{cell.x} - cell.offset;
    std::int64_t baseline = std::int64_t{cell.y} + face->Ascent();
    whiteOnBlack.Draw(*glyph, penX, baseline, 255);
    blackOnWhite.Draw(*glyph, penX, baseline, 0);
  }
  made.sheet.resize(whiteOnBlack.pixels.size());
  for (std::size_t i = 0; i < made.sheet.size(); ++i) {
    made.sheet[i] =
        static_cast<std::uint8_t>((whiteOnBlack.pixels[i] - blackOnWhite.pixels[i] + 255) / 2);
  }
  font = std::move(made);
  return true;
}

}  // namespace vrun
