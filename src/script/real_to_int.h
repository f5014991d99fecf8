// The one way reals become integers. Rounding is to the nearest, halves to the even neighbour;
// values beyond the target's range saturate to its bounds, and NaN gives 0, so no conversion
// is ever undefined.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace vrun {

template <typename Int>
constexpr Int SaturateToInt(double value) {
  if (std::isnan(value)) return 0;
  constexpr double low = static_cast<double>(std::numeric_limits<Int>::min());
  // The maximum of a 64-bit type is not a double; 2^63 is the first value past it.
  constexpr double high = -low - (sizeof(Int) < 8 ? 1.0 : 0.0);
  if (value <= low) return std::numeric_limits<Int>::min();
  if (sizeof(Int) < 8 ? value >= high : value >= -low) return std::numeric_limits<Int>::max();
  return static_cast<Int>(value);
}

// Nearest integer, halves to even (the rounding the language uses everywhere).
inline std::int32_t RoundToInt(double value) {
  return SaturateToInt<std::int32_t>(std::nearbyint(value));
}
inline std::int64_t RoundToInt64(double value) {
  return SaturateToInt<std::int64_t>(std::nearbyint(value));
}
// Towards minus infinity, where a rule asks for floor.
inline std::int32_t FloorToInt(double value) {
  return SaturateToInt<std::int32_t>(std::floor(value));
}
inline std::int64_t FloorToInt64(double value) {
  return SaturateToInt<std::int64_t>(std::floor(value));
}
// Towards zero.
inline std::int32_t TruncToInt(double value) {
  return SaturateToInt<std::int32_t>(std::trunc(value));
}

}  // namespace vrun
