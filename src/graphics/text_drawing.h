// Text drawing: the text state game code sets (font, alignments), the default font, the device
// textures of fonts (made on first use), and the placement of lines and characters, plain,
// scaled and turned, and with a colour gradient.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "graphics/graphics_system.h"
#include "resources/font.h"

namespace vrun {

inline constexpr std::int32_t kAlignLeft = 0, kAlignCenter = 1, kAlignRight = 2;
inline constexpr std::int32_t kAlignTop = 0, kAlignMiddle = 1, kAlignBottom = 2;

// What game code sets for the text it draws; one for the whole game.
struct CTextState {
  std::int32_t font = -1;  // a font index, or -1 for the default font
  std::int32_t halign = kAlignLeft;
  std::int32_t valign = kAlignTop;

  // Center and right (top .. bottom likewise) are kept; any other value means left (top).
  void SetHalign(std::int32_t align);
  void SetValign(std::int32_t align);
};

CTextState& TextState();
// Back to the defaults, for a new game; the default font's texture is forgotten (it belonged
// to the device of the game before).
void ResetTextState();

// The default font: "Arial" 12, characters 32..127, rendered on first use.
CFont& DefaultFont();

// The font text is drawn and measured with: the current font when it exists in `fonts`,
// otherwise the default font.
CFont& CurrentFont(FontTable& fonts);

// How one call draws: where, the separation and wrapping width (negative for the line height
// and no wrapping), the transformation and the colours.
struct RTextDraw {
  double x = 0, y = 0;
  std::int32_t separation = -1;
  double wrapWidth = -1;
  double xscale = 1, yscale = 1, angle = 0;
  bool transformed = false;
  // Corner colours top left, top right, bottom right, bottom left, and the alpha.
  std::array<std::int32_t, 4> colours{};
  double alpha = 1;
  bool gradient = false;  // false: colours[0] for every corner
};

// Draws the text with the current font and alignment of the text state.
void DrawText(CGraphicsSystem& graphics, std::string_view text, const RTextDraw& draw);

}  // namespace vrun
