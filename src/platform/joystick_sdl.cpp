// Joysticks through SDL: the first two devices SDL lists, opened when first asked for and
// closed (and reopened) when they go away.
#include <SDL.h>

#include <array>

#include "platform/joystick.h"

#include "platform/sdl_start.h"

namespace vrun {

namespace {

struct OpenJoysticks {
  bool started = false;
  bool failed = false;
  std::array<SDL_Joystick*, 2> devices{};
};

OpenJoysticks& Joysticks() {
  static OpenJoysticks joysticks;
  return joysticks;
}

}  // namespace

bool QueryJoystick(int joystick, CJoystickState& state) {
  if (joystick < 1 || joystick > 2) return false;
  OpenJoysticks& open = Joysticks();
  if (open.failed) return false;
  if (!open.started) {
    if (!StartSdlSubsystem(SDL_INIT_JOYSTICK)) {
      open.failed = true;
      return false;
    }
    open.started = true;
  }
  SDL_JoystickUpdate();
  SDL_Joystick*& device = open.devices[static_cast<std::size_t>(joystick - 1)];
  if (device != nullptr && !SDL_JoystickGetAttached(device)) {
    SDL_JoystickClose(device);
    device = nullptr;
  }
  if (device == nullptr) {
    if (SDL_NumJoysticks() < joystick) return false;
    device = SDL_JoystickOpen(joystick - 1);
    if (device == nullptr) return false;
  }
  // SDL's axes run from -32768 to 32767.
  state.x = static_cast<std::int32_t>(SDL_JoystickGetAxis(device, 0)) + kJoystickAxisMiddle;
  state.y = static_cast<std::int32_t>(SDL_JoystickGetAxis(device, 1)) + kJoystickAxisMiddle;
  const int buttons = SDL_JoystickNumButtons(device);
  for (int b = 0; b < kJoystickButtonCount; ++b) {
    state.buttons[static_cast<std::size_t>(b)] =
        b < buttons && SDL_JoystickGetButton(device, b) != 0;
  }
  return true;
}

}  // namespace vrun
