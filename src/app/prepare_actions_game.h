// The start-up steps "Compiling time line actions" and "Compiling object actions": every
// action of every time line moment and object event is prepared in order; the first failure is
// reported as a fatal error naming the action's place, and the step fails.
#pragma once

#include "resources/game_data.h"
#include "script/lexer_resolve.h"
#include "script/parser.h"

namespace vrun {

// Time lines in index order, moments in order, actions in order. Action functions that are
// not found are shown in a message box first, and do not fail the step.
bool CompileTimeLineActions(TimeLineTable& timeLines, TokenNameResolver& names,
                            CallableArgumentCounts& counts);

// Objects in index order, event types 0..11, events by number, actions in order. Trigger
// names (for trigger events in error reports) come from `triggers`.
bool CompileObjectActions(ObjectTable& objects, const TriggerTable& triggers,
                          TokenNameResolver& names, CallableArgumentCounts& counts);

// The same for a loaded game, compiled against the game's names.
bool CompileTimeLineActions(GameData& game);
bool CompileObjectActions(GameData& game);

}  // namespace vrun
