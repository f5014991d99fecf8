// The `vpack info` lines of the time line and object tables.
#pragma once

#include <string>
#include <vector>

#include "resources/game_data.h"

namespace vrun {

// Appends "<kind> = <count>", then "<kind> <index> = <summary>" for each slot.
void DescribeObjectKinds(const GameData& game, std::vector<std::string>& lines);

}  // namespace vrun
