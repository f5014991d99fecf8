// The views of a running room as drawing moves them: following an instance within the borders
// and speed limits, the view mapping table that the mouse functions read, and the size of the
// drawing region that the visible views' ports ask for.
#pragma once

#include <array>
#include <cstdint>

#include "graphics/display_layout.h"
#include "runtime/run_room.h"

namespace vrun {

inline constexpr std::size_t kViewMappingSlots = 32;
using CViewMappingTable = std::array<CViewMapping, kViewMappingSlots>;

// Moves every visible view that follows an instance, then copies the visible views into slots
// 0 to 7 of the table (all eight marked unused when views are off).
void UpdateViews(CRunRoom& room, CViewMappingTable& table);

// The region size for the room: the union of the visible ports (at least 8 × 8) with views on,
// the room's size otherwise; clamped to the screen.
CIntPoint RegionSizeForRoom(const CRoom& room, std::int32_t screenWidth, std::int32_t screenHeight);

}  // namespace vrun
