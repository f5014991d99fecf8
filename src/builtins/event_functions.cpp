// The functions that perform events directly: an event of the instance's own object or of a
// given object, the user-defined events, and the parent's version of the running event.
#include <cstdint>
#include <limits>

#include "builtins/arguments.h"
#include "builtins/game_function_tables.h"
#include "runtime/game_runtime.h"

namespace vrun {

namespace {

void EventPerform(const BuiltinCall& call, RValue&) {
  if (CGameRuntime* game = RunningGame()) {
    game->PerformEvent(call.self, call.other, IntArg(call, 0), IntArg(call, 1));
  }
}

void EventPerformObject(const BuiltinCall& call, RValue&) {
  if (CGameRuntime* game = RunningGame()) {
    game->PerformEventForObject(call.self, call.other, IntArg(call, 0), IntArg(call, 1),
                                IntArg(call, 2));
  }
}

void EventUser(const BuiltinCall& call, RValue&) {
  CGameRuntime* game = RunningGame();
  if (game == nullptr) return;
  // Added in 64 bits, so a huge number stays out of range instead of wrapping into an event.
  const std::int64_t number = std::int64_t{IntArg(call, 0)} + kOtherUserDefined0;
  if (number > std::numeric_limits<std::int32_t>::max()) return;
  game->PerformEvent(call.self, call.other, kEventOther, static_cast<std::int32_t>(number));
}

// The parent's version of the running event (see CGameRuntime::PerformInherited).
void EventInherited(const BuiltinCall& call, RValue&) {
  if (CGameRuntime* game = RunningGame()) game->PerformInherited(call.self, call.other);
}

constexpr BuiltinFunctionDef kEventFunctions[] = {
    {"event_perform", EventPerform, 2},
    {"event_perform_object", EventPerformObject, 3},
    {"event_user", EventUser, 1},
    {"event_inherited", EventInherited, 0},
};

}  // namespace

std::span<const BuiltinFunctionDef> EventFunctionTable() {
  return kEventFunctions;
}

}  // namespace vrun
