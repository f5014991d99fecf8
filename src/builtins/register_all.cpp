// The list of family tables. A family adds its tables here; the order within this list does
// not matter across families (the family number decides), only within one family.
#include "builtins/register_all.h"

#include "builtins/action_function_tables.h"
#include "builtins/debug_functions.h"
#include "builtins/game_function_tables.h"
#include "builtins/graphics_function_tables.h"
#include "builtins/math_string_tables.h"
#include "builtins/sound_function_tables.h"

namespace vrun {

// Every family table is gathered into one array of family and table pairs, and RegisterFamilies
// does the actual registration.
std::vector<std::string> RegisterAllBuiltins(FunctionTable& table) {
  // A table left out of this list is never registered, even if its function is declared. Within
  // one family the tables are listed in that family's order, such as the math and strings order
  // set in its header. Actions has eight tables, MathAndStrings five, Display twelve,
  // InstancesAndGame six, EventsAndOther two, Resources one and Sound two.
  const FamilyTable families[] = {
      {FunctionFamily::Actions, ActionGameTable()},
      {FunctionFamily::Actions, ActionMotionTable()},
      {FunctionFamily::Actions, ActionPathTable()},
      {FunctionFamily::Actions, ActionCollisionTable()},
      {FunctionFamily::Actions, ActionInstanceTable()},
      {FunctionFamily::Actions, ActionQuestionTable()},
      {FunctionFamily::Actions, ActionSoundTable()},
      {FunctionFamily::Actions, ActionDrawingTable()},
      {FunctionFamily::MathAndStrings, MathFunctionTable()},
      {FunctionFamily::MathAndStrings, ChoiceFunctionTable()},
      {FunctionFamily::MathAndStrings, ConversionFunctionTable()},
      {FunctionFamily::MathAndStrings, StringFunctionTable()},
      {FunctionFamily::MathAndStrings, GeometryFunctionTable()},
      {FunctionFamily::Display, ColourFunctionTable()},
      {FunctionFamily::Display, ScreenFunctionTable()},
      {FunctionFamily::Display, TransitionFunctionTable()},
      {FunctionFamily::Display, TileFunctionTable()},
      {FunctionFamily::Display, SurfaceFunctionTable()},
      {FunctionFamily::Display, DrawStateFunctionTable()},
      {FunctionFamily::Display, DrawShapeFunctionTable()},
      {FunctionFamily::Display, DrawPrimitiveFunctionTable()},
      {FunctionFamily::Display, DrawImageFunctionTable()},
      {FunctionFamily::Display, DisplayFunctionTable()},
      {FunctionFamily::Display, WindowFunctionTable()},
      {FunctionFamily::Display, TextFunctionTable()},
      {FunctionFamily::InstancesAndGame, InstanceFunctionTable()},
      {FunctionFamily::InstancesAndGame, MovementFunctionTable()},
      {FunctionFamily::InstancesAndGame, CollisionFunctionTable()},
      {FunctionFamily::InstancesAndGame, MotionPlanningFunctionTable()},
      {FunctionFamily::InstancesAndGame, PathFunctionTable()},
      {FunctionFamily::InstancesAndGame, RoomFunctionTable()},
      {FunctionFamily::EventsAndOther, EventFunctionTable()},
      {FunctionFamily::EventsAndOther, DebugFunctionTable()},
      {FunctionFamily::Resources, SoundResourceFunctionTable()},
      {FunctionFamily::Sound, SoundFunctionTable()},
      {FunctionFamily::Sound, SoundCdFunctionTable()},
  };
  // Whatever RegisterFamilies reports as refused is passed back unchanged for the caller to show
  // or ignore.
  return RegisterFamilies(table, families);
}

}  // namespace vrun
