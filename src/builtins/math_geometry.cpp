// Plane geometry on the screen, whose y axis points down: distances, directions in degrees
// counter-clockwise, and the components of a vector given by length and direction.
#include <cmath>
#include <numbers>

#include "builtins/arguments.h"
#include "builtins/math_string_tables.h"

namespace vrun {
namespace {

void PointDistance(const BuiltinCall& call, RValue& result) {
  const double dx = RealArg(call, 2) - RealArg(call, 0);
  const double dy = RealArg(call, 3) - RealArg(call, 1);
  SetReal(result, std::sqrt(dx * dx + dy * dy));
}

void PointDirection(const BuiltinCall& call, RValue& result) {
  const double dx = RealArg(call, 2) - RealArg(call, 0);
  const double dy = RealArg(call, 3) - RealArg(call, 1);
  if (dx == 0.0) {
    SetReal(result, dy > 0.0 ? 270.0 : dy < 0.0 ? 90.0 : 0.0);
    return;
  }
  const double degrees = std::atan2(dy, dx) * 180.0 / std::numbers::pi;
  // 0.0 - degrees rather than -degrees: a direction of zero is +0, never -0.
  SetReal(result, degrees > 0.0 ? 360.0 - degrees : 0.0 - degrees);
}

// Components that come out within 0.0001 of a whole number are that number, so that
// straight directions give exact results.
double SnapToWhole(double value) {
  const double whole = std::nearbyint(value);
  return std::fabs(value - whole) <= 0.0001 ? whole + 0.0 : value;
}

void LengthDirX(const BuiltinCall& call, RValue& result) {
  const double angle = RealArg(call, 1) * std::numbers::pi / 180.0;
  SetReal(result, SnapToWhole(RealArg(call, 0) * std::cos(angle)));
}

void LengthDirY(const BuiltinCall& call, RValue& result) {
  const double angle = RealArg(call, 1) * std::numbers::pi / 180.0;
  SetReal(result, SnapToWhole(-RealArg(call, 0) * std::sin(angle)));
}

constexpr BuiltinFunctionDef kGeometryFunctions[] = {
    {"point_distance", PointDistance, 4},
    {"point_direction", PointDirection, 4},
    {"lengthdir_x", LengthDirX, 2},
    {"lengthdir_y", LengthDirY, 2},
};

}  // namespace

std::span<const BuiltinFunctionDef> GeometryFunctionTable() {
  return kGeometryFunctions;
}

}  // namespace vrun
