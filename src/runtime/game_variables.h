// The routines of the game-wide built-in variables: the room and its layers and views, score,
// lives and health, input, the caption items, time and date, the current event, and the run's
// environment (folders, secure and debug mode, the last error). They read and write the running
// game (RunningGame()); with no game running they read 0 or the empty string and refuse writes,
// except the ones that do not belong to a game (time, folders, the last error, the version).
#pragma once

#include "script/builtin_variables.h"

namespace vrun {

// Fills the routines of every game-wide built-in variable into `table` (the script arguments and
// instance_count/instance_id are filled elsewhere). False when the table lacks one of the names.
bool RegisterGameVariables(CBuiltinVariableTable& table);

// The room part of it (game_variables_room.cpp).
bool RegisterRoomVariables(CBuiltinVariableTable& table);

}  // namespace vrun
