// Text state, font textures and the placement of lines and characters (see text_drawing.h).
#include "graphics/text_drawing.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "graphics/colour.h"
#include "graphics/image_drawing.h"
#include "graphics/text_layout.h"
#include "resources/font_render.h"
#include "script/real_to_int.h"

namespace vrun {

namespace {

struct CTextGlobals {
  CTextState state;
  std::optional<CFont> defaultFont;  // rendered once, kept across games (it costs a rendering)
};

CTextGlobals& Globals() {
  static CTextGlobals globals;
  return globals;
}

// The sheet's texture on this device, made when the font has none there yet. A texture id
// left from another device (or freed since) is only trusted when its image is the sheet's size.
std::int32_t SheetTexture(CGlDevice& device, CFont& font) {
  if (!font.WantsTexture()) return -1;
  if (const CTextureEntry* entry = device.Textures().Find(font.texture);
      entry != nullptr && entry->imageWidth == font.sheetWidth &&
      entry->imageHeight == font.sheetHeight)
    return font.texture;
  const std::int64_t size = std::int64_t{font.sheetWidth} * font.sheetHeight;
  if (font.sheetWidth <= 0 || font.sheetHeight <= 0 ||
      static_cast<std::uint64_t>(size) > font.sheet.size())
    return -1;
  font.texture = device.CreateAlphaTexture(
      font.sheetWidth, font.sheetHeight,
      std::span<const std::uint8_t>(font.sheet.data(), static_cast<std::size_t>(size)));
  return font.texture;
}

// sin and cos of an angle in degrees, exact at whole quarter turns so that turned text keeps
// whole-pixel pen positions.
void SinCos(double degrees, double& s, double& c) {
  const double radians = degrees * std::numbers::pi / 180;
  s = std::sin(radians);
  c = std::cos(radians);
  if (std::abs(s) < 1e-12) s = 0;
  if (std::abs(c) < 1e-12) c = 0;
}

// Draws the characters of lines with one font, pen step and colouring.
class CLinePainter {
 public:
  CLinePainter(CGraphicsSystem& graphics, CFont& font, const RTextDraw& draw)
      : graphics_(graphics), font_(font), draw_(draw) {
    SinCos(draw.transformed ? draw.angle : 0, sin_, cos_);
  }

  double Sin() const { return sin_; }
  double Cos() const { return cos_; }

  // The line with its pen starting at (x, y); the pen moves along the turned baseline.
  void Paint(const std::string& line, double x, double y) {
    const std::int64_t lineWidth = font_.TextWidth(line);
    const double xscale = Xscale();
    std::int64_t travelled = 0;  // advances so far, for the gradient
    for (const char byte : line) {
      const int c = static_cast<unsigned char>(byte);
      const std::int32_t advance = font_.Advance(c);
      const double along = static_cast<double>(travelled) * xscale;
      PaintCharacter(c, x + cos_ * along, y - sin_ * along, travelled, advance, lineWidth);
      travelled += advance;
    }
  }

 private:
  double Xscale() const { return draw_.transformed ? draw_.xscale : 1; }
  double Yscale() const { return draw_.transformed ? draw_.yscale : 1; }

  void PaintCharacter(int c, double penX, double penY, std::int64_t travelled, std::int32_t advance,
                      std::int64_t lineWidth) {
    if (!font_.Covers(c)) return;
    const RGlyph& glyph = font_.Glyph(c);
    RImageDraw image;
    image.x = penX;
    image.y = penY;
    image.xorigin = -static_cast<double>(
        glyph.offset);  // the cell lies `offset` right of the pen, before scaling
    image.xscale = Xscale();
    image.yscale = Yscale();
    image.angle = draw_.transformed ? draw_.angle : 0;
    image.alpha = draw_.alpha;
    image.colours = Colours(travelled, advance, lineWidth);
    CGlDevice& device = graphics_.Device();
    std::int32_t texture = -1;
    if (font_.sprite >= 0) {
      const CSprite* sprite = graphics_.Game().sprites.Get(font_.sprite);
      if (sprite == nullptr) return;
      texture = graphics_.SpriteTexture(*sprite, c - font_.FirstChar());
      if (!WholeImage(device, texture, image)) return;
    } else {
      if (!font_.CellInSheet(c)) return;
      texture = SheetTexture(device, font_);
      if (texture < 0) return;
      image.left = glyph.x;
      image.top = glyph.y;
      image.width = glyph.width;
      image.height = glyph.height;
    }
    DrawImage(device, texture, image);
  }

  // The corner colours of a character `travelled` pixels into a line `lineWidth` wide: the
  // gradient runs along the line, c1 to c2 at the top and c4 to c3 at the bottom.
  std::array<std::int32_t, 4> Colours(std::int64_t travelled, std::int32_t advance,
                                      std::int64_t lineWidth) const {
    const auto& given = draw_.colours;
    if (!draw_.gradient) return {given[0], given[0], given[0], given[0]};
    const double width = static_cast<double>(lineWidth);
    const double left = lineWidth != 0 ? static_cast<double>(travelled) / width : 0;
    const double right = lineWidth != 0 ? static_cast<double>(travelled + advance) / width : 0;
    const auto merge = [](std::int32_t a, std::int32_t b, double amount) {
      return static_cast<std::int32_t>(MergeColour(a, b, amount));
    };
    return {merge(given[0], given[1], left), merge(given[0], given[1], right),
            merge(given[3], given[2], right), merge(given[3], given[2], left)};
  }

  CGraphicsSystem& graphics_;
  CFont& font_;
  const RTextDraw& draw_;
  double sin_ = 0, cos_ = 1;
};

// Lines placed unturned: alignment offsets in whole pixels (div), one separation apart.
void DrawPlainLines(CLinePainter& painter, const std::vector<std::string>& lines, const CFont& font,
                    std::int64_t separation, const RTextDraw& draw) {
  const CTextState& state = TextState();
  const std::int64_t block = static_cast<std::int64_t>(lines.size()) * separation;
  double y = draw.y;
  if (state.valign == kAlignMiddle) y -= static_cast<double>(block / 2);
  if (state.valign == kAlignBottom) y -= static_cast<double>(block);
  for (const std::string& line : lines) {
    const std::int64_t width = font.TextWidth(line);
    std::int64_t offset = 0;
    if (state.halign == kAlignCenter) offset = -(width / 2);
    if (state.halign == kAlignRight) offset = -width;
    painter.Paint(line, draw.x + static_cast<double>(offset), y);
    y += static_cast<double>(separation);
  }
}

// Lines scaled and turned: the line step and the alignment offsets turn with the text.
void DrawTurnedLines(CLinePainter& painter, const std::vector<std::string>& lines,
                     const CFont& font, std::int64_t separation, const RTextDraw& draw) {
  const CTextState& state = TextState();
  const double s = painter.Sin(), c = painter.Cos();
  const double stepX = s * draw.yscale * static_cast<double>(separation);
  const double stepY = c * draw.yscale * static_cast<double>(separation);
  const double count = static_cast<double>(lines.size());
  double x = draw.x, y = draw.y;
  if (state.valign == kAlignMiddle || state.valign == kAlignBottom) {
    const double part = state.valign == kAlignMiddle ? count / 2 : count;
    x -= static_cast<double>(RoundToInt64(stepX * part));
    y -= static_cast<double>(RoundToInt64(stepY * part));
  }
  for (const std::string& line : lines) {
    const double width = static_cast<double>(font.TextWidth(line));
    double m = 0;
    if (state.halign == kAlignCenter)
      m = -static_cast<double>(RoundToInt64(draw.xscale * width / 2));
    if (state.halign == kAlignRight) m = -static_cast<double>(RoundToInt64(draw.xscale * width));
    painter.Paint(line, x + c * m, y - s * m);
    x += stepX;
    y += stepY;
  }
}

}  // namespace

void CTextState::SetHalign(std::int32_t align) {
  halign = align == kAlignCenter || align == kAlignRight ? align : kAlignLeft;
}

void CTextState::SetValign(std::int32_t align) {
  valign = align == kAlignMiddle || align == kAlignBottom ? align : kAlignTop;
}

CTextState& TextState() {
  return Globals().state;
}

void ResetTextState() {
  CTextGlobals& globals = Globals();
  globals.state = CTextState{};
  if (globals.defaultFont) globals.defaultFont->texture = -1;
}

CFont& DefaultFont() {
  std::optional<CFont>& font = Globals().defaultFont;
  if (!font) {
    font.emplace();
    // Without any installed font the default font stays empty: it measures 0 and draws nothing.
    RenderSystemFont(*font, "Arial", 12, false, false, 32, 127);
  }
  return *font;
}

CFont& CurrentFont(FontTable& fonts) {
  if (CFont* font = fonts.Get(TextState().font)) return *font;
  return DefaultFont();
}

void DrawText(CGraphicsSystem& graphics, std::string_view text, const RTextDraw& draw) {
  CFont& font = CurrentFont(graphics.Game().fonts);
  const std::vector<std::string> lines = SplitTextLines(text, font, draw.wrapWidth);
  if (lines.empty()) return;
  const std::int64_t separation = LineSeparation(font, draw.separation);
  CLinePainter painter(graphics, font, draw);
  if (draw.transformed)
    DrawTurnedLines(painter, lines, font, separation, draw);
  else
    DrawPlainLines(painter, lines, font, separation, draw);
}

}  // namespace vrun
