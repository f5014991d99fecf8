// The `vpack info` lines of the sprite and background tables.
#pragma once

#include <string>
#include <vector>

#include "resources/game_data.h"

namespace vrun {

// "sprites = N", then "sprites i = "name" (F frames WxH, origin X,Y, M masks)" or <empty>;
// the same for backgrounds with their size.
void DescribeImageKinds(const GameData& game, std::vector<std::string>& lines);

}  // namespace vrun
