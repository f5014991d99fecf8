// Every test runs headless: SDL's offscreen video driver (a real GL context on llvmpipe) and
// its silent audio driver, unless the environment already chose others.
#include <cstdlib>

namespace {

struct HeadlessEnvironment {
  HeadlessEnvironment() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
} headlessEnvironment;

}  // namespace
