// Preparing the graphics at start and connecting them to the running game: the OpenGL context in
// the game window (or hidden, headless), the device and the graphics system with the game's
// textures; then room drawing, region sizing, the mouse through the views, presenting with the
// window's scale and colour, the caption, and the screenshots asked for on the command line.
#pragma once

#include <memory>
#include <vector>

#include "app/command_line.h"
#include "graphics/graphics_system.h"
#include "platform/game_window.h"
#include "runtime/game_loop.h"
#include "runtime/game_runtime.h"

namespace vrun {

// Null, after showing why, when no OpenGL 3.3 context or device can be made. `window` is the
// game window as created, before any input wrapping (its SDL window takes the context).
std::unique_ptr<CGraphicsSystem> StartGraphics(GameData& game, IGameWindow& window, bool headless);

// `window` is the window the loop presents through (wrapped or not).
void ConnectGraphics(CGraphicsSystem& graphics, CGameRuntime& game, CGameLoop& loop,
                     IGameWindow& window, const std::vector<ScreenshotRequest>& screenshots);

}  // namespace vrun
