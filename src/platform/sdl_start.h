// Starting SDL's subsystems, the one way every part of the platform layer does it.
#pragma once

#include <cstdint>

namespace vrun {

// SDL_InitSubSystem with SDL's own signal handlers switched off first: otherwise whichever
// subsystem starts first (sound, the loading window, a joystick) makes Ctrl+C and SIGTERM
// into a quit event, and a game that keeps running ignores them.
bool StartSdlSubsystem(std::uint32_t flags);

}  // namespace vrun
