// The drawing device's vocabulary: the vertex that every drawing is made of, the primitive
// kinds, the blend factors (numbered as the game's blend constants), and the render state that
// decides which draws may share one batch.
#pragma once

#include <array>
#include <cstdint>

namespace vrun {

// One vertex as drawing code gives it: position (room or view coordinates; z is the drawing
// depth), colour with alpha as bytes, and the texture coordinate (0..1 over the whole texture,
// so an image runs to its u/v scale).
struct CVertex {
  float x = 0, y = 0, z = 0;
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  float u = 0, v = 0;
};

// A game colour (red + green × 256 + blue × 65536) and an alpha of 0..1 as vertex bytes; the
// alpha byte is round(alpha × 255) clamped.
void SetVertexColour(CVertex& vertex, std::int32_t colour, double alpha);

// Numbered as the free-primitive constants.
enum class EPrimitive : std::int32_t {
  PointList = 1,
  LineList = 2,
  LineStrip = 3,
  TriangleList = 4,
  TriangleStrip = 5,
  TriangleFan = 6,
};

// Numbered as the blend factor constants.
enum class EBlendFactor : std::int32_t {
  Zero = 1,
  One = 2,
  SourceColour = 3,
  InverseSourceColour = 4,
  SourceAlpha = 5,
  InverseSourceAlpha = 6,
  DestinationAlpha = 7,
  InverseDestinationAlpha = 8,
  DestinationColour = 9,
  InverseDestinationColour = 10,
  SourceAlphaSaturate = 11,
};

// Numbered as the blend mode constants; anything else counts as Normal.
enum class EBlendMode : std::int32_t { Normal = 0, Add = 1, Max = 2, Subtract = 3 };

struct CBlendFactors {
  EBlendFactor source = EBlendFactor::SourceAlpha;
  EBlendFactor destination = EBlendFactor::InverseSourceAlpha;
  bool operator==(const CBlendFactors&) const = default;
};

// The factors of a blend mode: normal (source alpha, inverse source alpha), add (source alpha,
// one), max (source alpha, inverse source colour), subtract (zero, inverse source colour).
CBlendFactors BlendModeFactors(EBlendMode mode);
// A factor number from game code; false (factor unchanged) for numbers outside 1..11.
bool BlendFactorFromNumber(std::int32_t number, EBlendFactor& factor);

// A 4 × 4 matrix, column-major as OpenGL takes it.
using CMatrix4 = std::array<float, 16>;

// Everything the shader and the fixed stages read while drawing. Two draws with equal states
// go into one draw call.
struct CRenderState {
  std::int32_t page = -1;  // texture page (array texture) drawn from; -1 for no texture
  CBlendFactors blend;
  bool linear = true;           // texture interpolation
  bool repeat = false;          // texture addressing: wrapped, else clamped
  bool textureModulate = true;  // texture × vertex colour, else the texture alone
  bool alphaTest = false;       // discard pixels whose alpha is not above alphaReference
  std::uint8_t alphaReference = 0;
  bool depthTest = false;  // less-or-equal, with depth writes (3D mode)
  bool cullBack = false;
  std::int32_t target = -1;  // render target texture; -1 for the back buffer
  std::int32_t viewportX = 0, viewportY = 0, viewportWidth = 1, viewportHeight = 1;
  CMatrix4 transform{};  // room to clip space, as the original device saw it
  bool operator==(const CRenderState&) const = default;
};

}  // namespace vrun
