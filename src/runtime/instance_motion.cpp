// The motion of an instance: the two forms of its velocity kept in step, and the per-step
// friction, gravity, movement and animation.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "runtime/instance.h"
#include "script/real_to_int.h"

namespace vrun {
namespace {

// Results within this distance of a whole number are snapped to it. For example, cos(90°) times a
// speed comes out as about 1e-16, and the snap turns it into an exact 0.
constexpr double kSnapDistance = 0.0001;
// This is degrees per radian. Dividing by it turns degrees into radians, and multiplying by it
// turns radians into degrees.
constexpr double kDegrees = 180.0 / std::numbers::pi;

double Radians(double degrees) {
  return degrees / kDegrees;
}

}  // namespace

// nearbyint rounds by the current rounding mode. 3.99995 becomes 4, while 3.9998 is more than
// 0.0001 away and stays as it is.
double SnapToInteger(double value) {
  const double nearest = std::nearbyint(value);
  return std::fabs(value - nearest) < kSnapDistance ? nearest : value;
}

// This maps any direction into [0, 360). For -90: floor(-0.25) is -1, so -90 + 360 gives 270. For
// 720 the result is 0.
double ReduceDirection(double direction) {
  double reduced = direction - std::floor(direction / 360.0) * 360.0;
  // A tiny negative direction lands on 360 itself after the subtraction.
  if (reduced >= 360.0) reduced -= 360.0;
  return reduced;
}

// The y axis points down, so a positive sine gives a negative vspeed. Direction 90 with speed 4
// gives hspeed 0 (after the snap) and vspeed -4.
void CInstance::UpdateComponents() {
  const double radians = Radians(direction_);
  hspeed_ = SnapToInteger(std::cos(radians) * speed_);
  vspeed_ = SnapToInteger(-std::sin(radians) * speed_);
}

// A zero hspeed is handled on its own: vspeed above 0 gives 270, below 0 gives 90, and 0 gives 0.
// Otherwise atan2 is measured with y pointing down and then mirrored. For hspeed 1 and vspeed 1, a
// is 45, so the direction is 315.
void CInstance::UpdatePolar() {
  double newDirection = 0;
  if (hspeed_ == 0) {
    newDirection = vspeed_ > 0 ? 270 : (vspeed_ < 0 ? 90 : 0);
  } else {
    const double a = std::atan2(vspeed_, hspeed_) * kDegrees;
    newDirection = a > 0 ? 360 - a : -a;
  }
  // The snap comes before the reduction. A result such as 359.99999 snaps to 360, and the
  // reduction then turns it into 0.
  direction_ = ReduceDirection(SnapToInteger(newDirection));
  speed_ = SnapToInteger(std::sqrt(hspeed_ * hspeed_ + vspeed_ * vspeed_));
}

// An equal value returns early, so the other form is not worked out again. The comparison uses the
// raw argument, so 450 against a stored 90 still stores 90 and recomputes.
void CInstance::SetDirection(double value) {
  if (value == direction_) return;
  direction_ = ReduceDirection(value);
  UpdateComponents();
}

void CInstance::SetSpeed(double value) {
  if (value == speed_) return;
  speed_ = value;
  UpdateComponents();
}

void CInstance::SetHspeed(double value) {
  if (value == hspeed_) return;
  hspeed_ = value;
  UpdatePolar();
}

void CInstance::SetVspeed(double value) {
  if (value == vspeed_) return;
  vspeed_ = value;
  UpdatePolar();
}

// The vector is added to the components and the polar form is then derived from them. Gravity goes
// through here.
void CInstance::AddMotion(double amount, double dir) {
  const double radians = Radians(dir);
  hspeed_ += std::cos(radians) * amount;
  vspeed_ -= std::sin(radians) * amount;
  UpdatePolar();
}

void CInstance::RememberPrevious() {
  xprevious = x_;
  yprevious = y_;
  path_positionprevious = std::clamp(path_position, 0.0, 1.0);
}

// Friction moves the speed toward 0 but never past it. Speed 0.3 with friction 0.5 gives n = -0.2,
// which crosses zero, so the speed becomes 0. Speed -2 becomes -1.5. A speed of 0 is left alone.
void CInstance::ApplyFrictionAndGravity() {
  if (friction != 0) {
    const double s = speed_;
    const double n = s > 0 ? s - friction : s + friction;
    if ((s > 0 && n < 0) || (s < 0 && n > 0)) {
      SetSpeed(0);
    } else if (s != 0) {
      SetSpeed(n);
    }
  }
  // Gravity is added after friction, so this step's gravity is not reduced by friction.
  if (gravity != 0) AddMotion(gravity, gravity_direction);
}

void CInstance::MoveBySpeed() {
  SetPosition(x_ + hspeed_, y_ + vspeed_);
}

// At most one image count is taken off. For count 4, index 3.5 and speed 0.75: 4.25 floors to 4,
// which is at least 4, so the index becomes 0.25 and the call reports true.
bool CInstance::AdvanceAnimation() {
  image_index += image_speed;
  const std::int32_t count = image_number();
  if (FloorToInt64(image_index) < count) return false;
  image_index -= count;
  return true;
}

}  // namespace vrun
