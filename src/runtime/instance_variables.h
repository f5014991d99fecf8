// The routines of the built-in variables that belong to an instance (x, speed, alarm[...],
// sprite_index, ...) and of the two global ones that read the room's instance list
// (instance_count, instance_id), filled into a built-in variable table.
#pragma once

#include "script/builtin_variables.h"

namespace vrun {

class CInstanceLists;

// Fills the routines of every per-instance built-in variable and of instance_count and
// instance_id into `table`. False when the table lacks one of the names.
bool RegisterInstanceVariables(CBuiltinVariableTable& table);
// The game's table, with the game-wide routines of game_variables.h too: registers the table
// first when that was not done yet. Done once.
bool RegisterGameInstanceVariables();

// The lists that instance_count and instance_id read; none (they read 0 and noone) until set.
void SetVariableInstanceLists(CInstanceLists* lists);

}  // namespace vrun
