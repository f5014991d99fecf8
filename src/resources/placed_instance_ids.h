// The ids of the instances placed in rooms, against the counter that numbers new instances.
#pragma once

#include <cstdint>

#include "resources/room.h"

namespace vrun {

// The highest id among the instances placed in the room, or `floor` when none is higher.
std::int32_t HighestPlacedInstanceId(const CRoom& room, std::int32_t floor);

// The counter new instance ids follow: `lastInstanceId`, raised to the highest id placed in any
// room. A game file from another tool, or a project edited by hand, may place ids at or above
// its last instance id; counting from there would hand a placed instance's id out again.
std::int32_t LastInstanceIdAbovePlaced(const RoomTable& rooms, std::int32_t lastInstanceId);

}  // namespace vrun
