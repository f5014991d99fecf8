// Placing a 3D sound: the listener stands at the origin, facing +z with +x to the right and
// still. Loudness falls inversely with distance between the minimum and maximum distance,
// the cone lowers a sound that faces away, and a sound moving towards the listener plays
// faster (Doppler).
#pragma once

namespace vrun {

struct Vector3 {
  double x = 0, y = 0, z = 0;
};

struct C3DSettings {
  Vector3 position;
  Vector3 velocity;
  double minDistance = 1;
  double maxDistance = 1e9;
  Vector3 coneOrientation{0, 0, 1};
  double insideAngle = 360;  // degrees, whole cone
  double outsideAngle = 360;
  double outsideVolumeMb = 0;  // hundredths of a decibel, -10000..0
};

struct CSpatialGains {
  double left = 1;
  double right = 1;
  double rate = 1;  // playback speed factor from Doppler
};

inline constexpr double kSpeedOfSound = 343;  // units per second

CSpatialGains ComputeSpatialGains(const C3DSettings& settings);

// A gain for an attenuation in hundredths of a decibel.
double MillibelsToGain(double millibels);

}  // namespace vrun
