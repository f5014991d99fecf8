// Real-to-integer steps of the image code: rounding halves to even and flooring into an index
// range, both clamped first so that no value, however wild, leaves the range.
#pragma once

#include <cmath>
#include <cstdint>

namespace vrun {

// Nearest integer, halves to the even neighbour, clamped to lo..hi (NaN gives lo).
inline std::int64_t RoundHalfEvenClamped(double value, std::int64_t lo, std::int64_t hi) {
  if (!(value > static_cast<double>(lo))) return lo;
  if (value >= static_cast<double>(hi)) return hi;
  return std::llrint(value);  // the default rounding mode rounds halves to even
}

// floor(value) clamped to lo..hi (NaN gives lo).
inline std::int64_t FloorClamped(double value, std::int64_t lo, std::int64_t hi) {
  if (!(value > static_cast<double>(lo))) return lo;
  if (value >= static_cast<double>(hi)) return hi;
  return std::llround(std::floor(value));
}

}  // namespace vrun
