// Following views and the region size (see room_views.h).
#include "graphics/room_views.h"

#include <algorithm>

#include "script/instance_access.h"
#include "script/real_to_int.h"

namespace vrun {

namespace {

// The instance a view follows: by id from 100000 up, else the first of the object's family.
const CInstance* FollowedInstance(const CInstanceLists& lists, std::int32_t followed) {
  // Numbers from kFirstInstanceId up name one instance, found by a linear scan of all lists that
  // skips destroyed ones, so a destroyed target leaves the view unmoved.
  if (followed >= kFirstInstanceId) {
    for (std::size_t i = 0; i < lists.Count(); ++i) {
      const CInstance* instance = lists.At(i);
      if (!instance->destroyed && instance->id() == followed) return instance;
    }
    return nullptr;
  }
  // A negative object index follows nothing; otherwise the first live member of that object's
  // family list is taken, in list order.
  if (followed < 0) return nullptr;
  const std::size_t count = lists.FamilyListLength(followed);
  for (std::size_t i = 0; i < count; ++i) {
    const CInstance* instance = lists.FamilyListAt(followed, i);
    if (instance != nullptr && !instance->destroyed) return instance;
  }
  return nullptr;
}

// One axis of following: the view start that keeps `at` inside the borders.
std::int32_t Follow(std::int32_t at, std::int32_t start, std::int32_t size, std::int32_t border) {
  // Borders that together span the view or more leave no free zone, so the view is centred on the
  // point; the doubling is 64-bit so it cannot overflow. Example: at 500, start 300, size 200,
  // border 32 gives 532 > 500, so start becomes 332.
  if (2 * static_cast<std::int64_t>(border) >= size) return at - size / 2;
  if (at - border < start) return at - border;
  if (at + border > start + size) return at + border - size;
  return start;
}

// When the view is larger than the room, the second test runs last, so the room's far edge decides
// and the start goes negative.
std::int32_t Clamp(std::int32_t start, std::int32_t size, std::int32_t roomSize) {
  if (start < 0) start = 0;
  if (start + size > roomSize) start = roomSize - size;
  return start;
}

// A negative speed means no limit; otherwise the view moves at most `speed` per call, e.g. wanted
// 130 from 100 at speed 10 gives 110.
std::int32_t LimitSpeed(std::int32_t wanted, std::int32_t old, std::int32_t speed) {
  if (speed < 0) return wanted;
  if (wanted < old - speed) return old - speed;
  if (wanted > old + speed) return old + speed;
  return wanted;
}

}  // namespace

void UpdateViews(CRunRoom& runRoom, CViewMappingTable& table) {
  CRoom& room = runRoom.room;
  if (!room.viewsEnabled) {
    for (std::size_t slot = 0; slot < kRoomViewCount; ++slot)
      table[slot].inUse = false;
    return;
  }
  // Views are moved before the table is filled, so the table holds this frame's positions.
  for (CView& view : room.views) {
    if (!view.visible) continue;
    const CInstance* instance = FollowedInstance(*runRoom.instances, view.objectFollowed);
    if (instance == nullptr) continue;
    const std::int32_t ix = RoundToInt(instance->x());
    const std::int32_t iy = RoundToInt(instance->y());
    std::int32_t x = Follow(ix, view.xview, view.wview, view.hborder);
    std::int32_t y = Follow(iy, view.yview, view.hview, view.vborder);
    x = Clamp(x, view.wview, room.width);
    y = Clamp(y, view.hview, room.height);
    view.xview = LimitSpeed(x, view.xview, view.hspeed);
    view.yview = LimitSpeed(y, view.yview, view.vspeed);
  }
  for (std::size_t slot = 0; slot < kRoomViewCount; ++slot) {
    const CView& view = room.views[slot];
    CViewMapping& mapping = table[slot];
    // Each slot is reset first, so a hidden view's slot keeps no values from an earlier frame.
    mapping = CViewMapping{};
    if (!view.visible) continue;
    mapping.inUse = true;
    mapping.xview = view.xview;
    mapping.yview = view.yview;
    mapping.wview = view.wview;
    mapping.hview = view.hview;
    mapping.angle = view.angle;
    mapping.xport = view.xport;
    mapping.yport = view.yport;
    mapping.wport = view.wport;
    mapping.hport = view.hport;
  }
}

CIntPoint RegionSizeForRoom(const CRoom& room, std::int32_t screenWidth,
                            std::int32_t screenHeight) {
  std::int64_t width = room.width, height = room.height;
  if (room.viewsEnabled) {
    // The port union starts at 8 × 8 and grows to each visible port's far corner, summed in 64
    // bits; ports 640 × 480 at 0,0 and 320 × 240 at 640,0 give 960 × 480, which an 800-wide screen
    // clamps to 800 × 480.
    width = height = 8;
    for (const CView& view : room.views) {
      if (!view.visible) continue;
      width = std::max<std::int64_t>(width, std::int64_t{view.xport} + view.wport);
      height = std::max<std::int64_t>(height, std::int64_t{view.yport} + view.hport);
    }
  }
  return {static_cast<std::int32_t>(std::clamp<std::int64_t>(width, 1, screenWidth)),
          static_cast<std::int32_t>(std::clamp<std::int64_t>(height, 1, screenHeight))};
}

}  // namespace vrun
