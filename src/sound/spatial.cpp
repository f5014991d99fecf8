/*
 * Computes how a 3D sound is heard by a listener at the origin: left and right gains from
 * distance, cone and direction, and a playback rate from Doppler. ComputeSpatialGains derives the
 * unit vector from the sound towards the listener. Both the cone test and the Doppler speed use
 * that vector. ConeGain and MillibelsToGain turn the cone's attenuation into a linear gain.
 * Non-finite input gives either silence or neutral values rather than NaN.
 */
#include "sound/spatial.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vrun {

namespace {

constexpr double kNearZero = 1e-9;
constexpr double kMaxRate = 2;
constexpr double kMinRate = 0.5;

double Length(const Vector3& v) {
  return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

double Dot(const Vector3& a, const Vector3& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

// An orientation that is near zero or not finite, NaN included through the negated test, means no
// cone and full level. The angle is measured as a whole cone, so a sound facing straight away sits
// at 360 degrees. Between the inside and outside angles the millibels are interpolated linearly.
// For example, with inside 90, outside 270 and -2000 outside, an angle of 180 gives -1000, which
// is a gain of about 0.316.
double ConeGain(const C3DSettings& s, const Vector3& towardsListener) {
  const double length = Length(s.coneOrientation);
  if (!(length >= kNearZero) || !std::isfinite(length)) return 1;
  const double inside = std::clamp(s.insideAngle, 0.0, 360.0);
  const double outside = std::clamp(std::max(s.outsideAngle, inside), 0.0, 360.0);
  const double cosine = std::clamp(Dot(s.coneOrientation, towardsListener) / length, -1.0, 1.0);
  const double angle = 2 * std::acos(cosine) * 180 / std::numbers::pi;  // as a whole cone
  if (angle <= inside) return 1;
  const double outsideMb = std::clamp(s.outsideVolumeMb, -10000.0, 0.0);
  if (angle >= outside || outside <= inside) return MillibelsToGain(outsideMb);
  return MillibelsToGain(outsideMb * (angle - inside) / (outside - inside));
}

}  // namespace

double MillibelsToGain(double millibels) {
  // At -10000 or below the result is silence. Otherwise the gain is 10^(mb/2000), so -2000 gives
  // 0.1.
  if (millibels <= -10000) return 0;
  return std::pow(10.0, millibels / 2000);
}

CSpatialGains ComputeSpatialGains(const C3DSettings& s) {
  CSpatialGains gains;
  const double distance = Length(s.position);
  // An infinite or NaN position is silent and keeps the normal rate.
  if (!std::isfinite(distance)) return {0, 0, 1};
  // A sound at the listener has no direction, so it keeps full, centred gains.
  if (distance < kNearZero) return gains;
  const Vector3 towardsListener{-s.position.x / distance, -s.position.y / distance,
                                -s.position.z / distance};
  const double minDistance = std::max(s.minDistance, kNearZero);
  const double maxDistance = std::max(s.maxDistance, minDistance);
  // The distance is clamped to the range, so a minimum of 1 at distance 4 gives 0.25, and anything
  // past the maximum stays at min/max.
  const double attenuation = minDistance / std::clamp(distance, minDistance, maxDistance);
  const double cone = ConeGain(s, towardsListener);
  // Equal power between the sides, both at full level straight ahead.
  const double side = std::clamp(s.position.x / distance, -1.0, 1.0);
  // The side value -1..1 maps to 0..pi/2. Straight ahead, pi/4 times sqrt2 gives 1 on both sides.
  // Fully right gives left 0 and right 1.414, which is capped to 1.
  const double angle = (side + 1) * std::numbers::pi / 4;
  const double level = attenuation * cone;
  gains.left = level * std::min(1.0, std::cos(angle) * std::numbers::sqrt2);
  gains.right = level * std::min(1.0, std::sin(angle) * std::numbers::sqrt2);
  const double approaching = Dot(s.velocity, towardsListener);
  if (std::isfinite(approaching)) {
    // A positive value approaches the listener. At the limits, c/(c-v) gives 2 at c/2 and 0.5 at
    // -c. A non-finite velocity leaves the rate at 1.
    const double limited = std::clamp(approaching, -kSpeedOfSound, kSpeedOfSound / 2);
    gains.rate = std::clamp(kSpeedOfSound / (kSpeedOfSound - limited), kMinRate, kMaxRate);
  }
  return gains;
}

}  // namespace vrun
