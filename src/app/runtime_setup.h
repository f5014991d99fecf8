// Connecting the running game to the rest of the program: the compiler for creation codes,
// the compiled trigger conditions, the reset of the globals, and the event trace.
#pragma once

#include "app/prepare_triggers.h"
#include "runtime/game_loop.h"
#include "runtime/game_runtime.h"

namespace vrun {

// Headless, the game reads no joystick. With VRUN_BROAD_PHASE=off in the environment the rooms
// answer collision questions by scanning every instance (for comparing with the grid).
void ConnectGameRuntime(CGameRuntime& game, const CompiledTriggers& triggers, bool headless);

// Prints one line per event performed to standard output: the step, the event type and
// number, the instance's object name and its id.
void TraceEvents(CGameRuntime& game, const CGameLoop& loop);

}  // namespace vrun
