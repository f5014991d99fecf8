// The `vpack info` lines of the trigger, sound, path and room tables.
#pragma once

#include <string>
#include <vector>

#include "resources/game_data.h"

namespace vrun {

// Appends "<kind> = <count>", then "<kind> <index> = <summary>" for each slot.
void DescribeRoomKinds(const GameData& game, std::vector<std::string>& lines);

}  // namespace vrun
