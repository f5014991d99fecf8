// Starting SDL's subsystems (sdl_start.h).
#include "platform/sdl_start.h"

#include <SDL.h>

namespace vrun {

bool StartSdlSubsystem(std::uint32_t flags) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  return SDL_InitSubSystem(flags) == 0;
}

}  // namespace vrun
