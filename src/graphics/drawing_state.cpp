// The drawing state (see drawing_state.h).
#include "graphics/drawing_state.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vrun {

// NaN becomes 0 here because std::clamp would return it unchanged.
void CDrawingState::SetAlpha(double alpha) {
  alpha_ = std::isnan(alpha) ? 0 : std::clamp(alpha, 0.0, 1.0);
}

void CDrawingState::SetCirclePrecision(std::int32_t precision) {
  // For example 30 becomes 28, 2 becomes 4 and 70 becomes 64.
  precision = std::clamp(precision, 4, 64);
  precision -= precision % 4;
  // The constructor's first call always builds the tables, since precision_ starts at 0.
  if (precision == precision_) return;
  precision_ = precision;
  // There are precision + 1 entries: the last repeats angle 2π, so a loop over k = 0..precision
  // closes the circle.
  cos_.resize(static_cast<std::size_t>(precision) + 1);
  sin_.resize(static_cast<std::size_t>(precision) + 1);
  for (std::int32_t k = 0; k <= precision; ++k) {
    const double angle = 2 * std::numbers::pi * k / precision;
    cos_[static_cast<std::size_t>(k)] = std::cos(angle);
    sin_[static_cast<std::size_t>(k)] = std::sin(angle);
  }
}

void CDrawingState::BeginPrimitive(EPrimitive kind, std::int32_t texture) {
  primitiveKind = kind;
  primitiveTexture = texture;
  primitive.clear();
}

void CDrawingState::AddPrimitiveVertex(const CVertex& vertex) {
  if (primitive.size() < kMaxPrimitiveVertices) primitive.push_back(vertex);
}

}  // namespace vrun
