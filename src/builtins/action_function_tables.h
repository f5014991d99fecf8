// The registration tables of the action functions (family Actions), the built-in functions
// that the standard actions call.
#pragma once

#include <span>

#include "script/function_registry.h"

namespace vrun {

std::span<const BuiltinFunctionDef> ActionMotionTable();     // sprite, motion, alarms
std::span<const BuiltinFunctionDef> ActionPathTable();       // following paths
std::span<const BuiltinFunctionDef> ActionCollisionTable();  // contact, bounce, conditions
std::span<const BuiltinFunctionDef> ActionInstanceTable();   // creating, changing, destroying
std::span<const BuiltinFunctionDef> ActionQuestionTable();   // the conditions
std::span<const BuiltinFunctionDef> ActionGameTable();       // rooms, time lines, the game
std::span<const BuiltinFunctionDef> ActionSoundTable();      // sounds and CD audio
std::span<const BuiltinFunctionDef> ActionDrawingTable();    // drawing, colour, font, screen

}  // namespace vrun
