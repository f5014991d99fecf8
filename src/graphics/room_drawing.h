// Drawing one frame of the running room: the views moved and mapped, instances and tiles sorted
// by depth, then through each visible view (or once for the room) the background colour, the
// background layers, tiles and instances merged by depth, the foreground layers and the cursor
// sprite. Also the window caption with score, lives and health.
#pragma once

#include <string>

#include "graphics/graphics_system.h"
#include "runtime/game_runtime.h"

namespace vrun {

// Draws the current room into the back buffer; view_current is each view's index while it is
// drawn and 0 afterwards. Nothing without a room.
void DrawRunningRoom(CGameRuntime& game, CGraphicsSystem& graphics);

// Sizes the drawing region for the current room (the visible ports, or the room) and adapts the
// window when the size changed.
void SizeRegionForRoom(CGameRuntime& game, CGraphicsSystem& graphics);

// The window caption: the room caption, then the score, lives and health items that are shown.
std::string RoomWindowCaption(CGameRuntime& game);

}  // namespace vrun
