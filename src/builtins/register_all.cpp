// The list of family tables. A family adds its tables here; the order within this list does
// not matter across families (the family number decides), only within one family.
#include "builtins/register_all.h"

#include "builtins/action_function_tables.h"
#include "builtins/debug_functions.h"
#include "builtins/game_function_tables.h"
#include "builtins/math_string_tables.h"

namespace vrun {

std::vector<std::string> RegisterAllBuiltins(FunctionTable& table) {
  const FamilyTable families[] = {
      {FunctionFamily::Actions, ActionGameTable()},
      {FunctionFamily::Actions, ActionMotionTable()},
      {FunctionFamily::Actions, ActionPathTable()},
      {FunctionFamily::Actions, ActionCollisionTable()},
      {FunctionFamily::Actions, ActionInstanceTable()},
      {FunctionFamily::Actions, ActionQuestionTable()},
      {FunctionFamily::MathAndStrings, MathFunctionTable()},
      {FunctionFamily::MathAndStrings, ChoiceFunctionTable()},
      {FunctionFamily::MathAndStrings, ConversionFunctionTable()},
      {FunctionFamily::MathAndStrings, StringFunctionTable()},
      {FunctionFamily::MathAndStrings, GeometryFunctionTable()},
      {FunctionFamily::InstancesAndGame, InstanceFunctionTable()},
      {FunctionFamily::InstancesAndGame, MovementFunctionTable()},
      {FunctionFamily::InstancesAndGame, CollisionFunctionTable()},
      {FunctionFamily::InstancesAndGame, MotionPlanningFunctionTable()},
      {FunctionFamily::InstancesAndGame, PathFunctionTable()},
      {FunctionFamily::InstancesAndGame, RoomFunctionTable()},
      {FunctionFamily::EventsAndOther, EventFunctionTable()},
      {FunctionFamily::EventsAndOther, DebugFunctionTable()},
  };
  return RegisterFamilies(table, families);
}

}  // namespace vrun
