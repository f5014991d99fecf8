// Joysticks 1 and 2 as the game sees them: two axes in 0..65535 (the middle at 32768) and up
// to eight buttons. Read through SDL's joystick support, started on first use.
#pragma once

#include <array>
#include <cstdint>

namespace vrun {

inline constexpr int kJoystickButtonCount = 8;
inline constexpr std::int32_t kJoystickAxisMiddle = 32768;

struct CJoystickState {
  std::int32_t x = kJoystickAxisMiddle;
  std::int32_t y = kJoystickAxisMiddle;
  std::array<bool, kJoystickButtonCount> buttons{};
};

// The state of joystick 1 or 2; false when that joystick is not there (or joysticks cannot be
// read at all), leaving `state` unchanged.
bool QueryJoystick(int joystick, CJoystickState& state);

}  // namespace vrun
