// CDrawingState: what game code sets for the drawing functions and what lasts for the whole
// game: the drawing colour and alpha, the circle precision with its unit circle, and the free
// primitive being built vertex by vertex. The blend mode lives in the device's render state.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/render_state.h"

namespace vrun {

inline constexpr std::size_t kMaxPrimitiveVertices = 1001;

class CDrawingState {
 public:
  CDrawingState() { SetCirclePrecision(24); }

  std::int32_t colour = 0;  // black
  double Alpha() const { return alpha_; }
  // Clamped to 0..1.
  void SetAlpha(double alpha);

  std::int32_t CirclePrecision() const { return precision_; }
  // Clamped to 4..64 and rounded down to a multiple of 4.
  void SetCirclePrecision(std::int32_t precision);
  // cos and sin of 2πk / precision for k = 0..precision.
  const std::vector<double>& CircleCos() const { return cos_; }
  const std::vector<double>& CircleSin() const { return sin_; }

  // The free primitive: begun with a kind and a texture (-1 for none); vertices past the 1001st
  // are ignored.
  EPrimitive primitiveKind = EPrimitive::PointList;
  std::int32_t primitiveTexture = -1;
  std::vector<CVertex> primitive;
  void BeginPrimitive(EPrimitive kind, std::int32_t texture);
  void AddPrimitiveVertex(const CVertex& vertex);

 private:
  double alpha_ = 1;
  std::int32_t precision_ = 0;
  std::vector<double> cos_, sin_;
};

}  // namespace vrun
