// Where the drawing region appears in the window, and the way back: the destination rectangle
// for a region scale, the mapping of a window position to a region position, and from there
// through a view to a room position. Plain arithmetic with no device, so it is shared by the
// presenter, the mouse functions and the tests.
#pragma once

#include <cstdint>
#include <span>

namespace vrun {

struct CIntRect {
  std::int32_t x = 0, y = 0, width = 0, height = 0;
  bool operator==(const CIntRect&) const = default;
};

struct CIntPoint {
  std::int32_t x = 0, y = 0;
  bool operator==(const CIntPoint&) const = default;
};

// The factor a region is shown at: the scale when > 0, the largest that fits keeping the aspect
// ratio when < 0; 0 (stretched) has no single factor and gives 0. Sizes below 1 count as 1.
double RegionFactor(double scale, std::int32_t clientWidth, std::int32_t clientHeight,
                    std::int32_t regionWidth, std::int32_t regionHeight);

// The rectangle of the client area the region is shown in: the whole client area for scale 0,
// else round(region × factor) centred with integer halves of the spare space (which may be
// negative when the region is larger than the window).
CIntRect DestinationRectangle(double scale, std::int32_t clientWidth, std::int32_t clientHeight,
                              std::int32_t regionWidth, std::int32_t regionHeight);

// The region position under a client-area position (mouse coordinates).
CIntPoint WindowToRegion(std::int32_t mx, std::int32_t my, double scale, std::int32_t clientWidth,
                         std::int32_t clientHeight, std::int32_t regionWidth,
                         std::int32_t regionHeight);

// One slot of the view mapping table: the part of the room a view shows and where it shows it.
struct CViewMapping {
  bool inUse = false;
  double xview = 0, yview = 0, wview = 0, hview = 0, angle = 0;
  double xport = 0, yport = 0, wport = 0, hport = 0;
};

// The room position a view shows at region position (px, py); the region position itself when
// the slot is not in use or its port has no size.
CIntPoint RegionToRoom(const CViewMapping& view, std::int32_t px, std::int32_t py);
// The inverse, for moving the mouse to a room position: the region position that shows (x, y).
CIntPoint RoomToRegion(const CViewMapping& view, double x, double y);
// Through the topmost slot whose view contains the mapped position (slots tried from the last
// down to 0); with none containing it, the lowest slot in use; with none in use, the region
// position.
CIntPoint RegionToRoomTopmost(std::span<const CViewMapping> views, std::int32_t px,
                              std::int32_t py);

}  // namespace vrun
