// The highest placed instance id and the counter raised to it.
#include "resources/placed_instance_ids.h"

#include <algorithm>

namespace vrun {

std::int32_t HighestPlacedInstanceId(const CRoom& room, std::int32_t floor) {
  std::int32_t highest = floor;
  for (const RRoomInstance& instance : room.instances)
    highest = std::max(highest, instance.id);
  return highest;
}

std::int32_t LastInstanceIdAbovePlaced(const RoomTable& rooms, std::int32_t lastInstanceId) {
  std::int32_t last = lastInstanceId;
  for (const auto& slot : rooms.slots) {
    if (slot) last = HighestPlacedInstanceId(slot->resource, last);
  }
  return last;
}

}  // namespace vrun
