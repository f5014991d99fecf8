// Vertex colours and the blend factors of the blend modes.
#include "graphics/render_state.h"

#include <algorithm>
#include <cmath>

namespace vrun {

// Bits 0-7 give red, 8-15 green and 16-23 blue; the masks drop higher bits. A NaN alpha counts as
// 0, and the product is clamped before the byte cast, so alpha 2 gives 255 and -1 gives 0.
// nearbyint rounds in the current mode, so under the default, alpha 0.5 (127.5) becomes 128.
void SetVertexColour(CVertex& vertex, std::int32_t colour, double alpha) {
  vertex.r = static_cast<std::uint8_t>(colour & 0xFF);
  vertex.g = static_cast<std::uint8_t>((colour >> 8) & 0xFF);
  vertex.b = static_cast<std::uint8_t>((colour >> 16) & 0xFF);
  const double scaled = std::isnan(alpha) ? 0.0 : std::clamp(alpha * 255, 0.0, 255.0);
  vertex.a = static_cast<std::uint8_t>(std::nearbyint(scaled));
}

CBlendFactors BlendModeFactors(EBlendMode mode) {
  switch (mode) {
    case EBlendMode::Add:
      return {EBlendFactor::SourceAlpha, EBlendFactor::One};
    case EBlendMode::Max:
      return {EBlendFactor::SourceAlpha, EBlendFactor::InverseSourceColour};
    case EBlendMode::Subtract:
      return {EBlendFactor::Zero, EBlendFactor::InverseSourceColour};
    case EBlendMode::Normal:
    default:
      return {EBlendFactor::SourceAlpha, EBlendFactor::InverseSourceAlpha};
  }
}

// The enumerators run 1..11 with no gaps, so a number in range casts straight to its factor.
bool BlendFactorFromNumber(std::int32_t number, EBlendFactor& factor) {
  if (number < 1 || number > 11) return false;
  factor = static_cast<EBlendFactor>(number);
  return true;
}

}  // namespace vrun
