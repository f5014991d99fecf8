// The registration tables of the running game's functions: instances, rooms and the game
// (family InstancesAndGame), and performing events (family EventsAndOther).
#pragma once

#include <span>

#include "script/function_registry.h"

namespace vrun {

std::span<const BuiltinFunctionDef> InstanceFunctionTable();   // instance_create .. activate
std::span<const BuiltinFunctionDef> MovementFunctionTable();   // motion_set .. distance_to_object
std::span<const BuiltinFunctionDef> CollisionFunctionTable();  // place_free .. collision_line
std::span<const BuiltinFunctionDef> RoomFunctionTable();       // room_goto .. game_load
std::span<const BuiltinFunctionDef> PathFunctionTable();       // path_start, path_end
std::span<const BuiltinFunctionDef> EventFunctionTable();      // event_perform .. inherited
// mp_linear_step .. mp_grid_draw (family InstancesAndGame)
std::span<const BuiltinFunctionDef> MotionPlanningFunctionTable();

}  // namespace vrun
