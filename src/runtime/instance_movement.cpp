// Heading for a point and snapping to a grid.
#include "runtime/instance_movement.h"

#include <cmath>

namespace vrun {

namespace {

// A coordinate within 0.001 of a multiple of its snap counts as snapped.
constexpr double kSnappedTolerance = 0.001;

// A snap of 0, below 0 or NaN leaves the value as it is. For x 37 and snap 16: 37/16 is 2.3125,
// which rounds to 2, giving 32.
double SnapCoordinate(double value, double snap) {
  return snap > 0 ? snap * std::nearbyint(value / snap) : value;
}

// The negated test also treats a NaN snap as having no grid. 32.0005 with snap 16 counts as
// snapped.
bool CoordinateSnapped(double value, double snap) {
  if (!(snap > 0)) return true;
  return std::fabs(value - snap * std::nearbyint(value / snap)) < kSnappedTolerance;
}

}  // namespace

// SetSpeed then scales the components along the direction that UpdatePolar derived from them.
void MoveTowardsPoint(CInstance& instance, double x, double y, double speed) {
  instance.SetHspeed(x - instance.x());
  instance.SetVspeed(y - instance.y());
  instance.SetSpeed(speed);
}

void MoveSnap(CInstance& instance, double hsnap, double vsnap) {
  instance.SetPosition(SnapCoordinate(instance.x(), hsnap), SnapCoordinate(instance.y(), vsnap));
}

bool PlaceSnapped(const CInstance& instance, double hsnap, double vsnap) {
  return CoordinateSnapped(instance.x(), hsnap) && CoordinateSnapped(instance.y(), vsnap);
}

}  // namespace vrun
