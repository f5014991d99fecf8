// Shared pieces of the action functions: the relative option applied to positions and values,
// the comparison operations of the question actions, and the texts of message actions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "builtins/action_function_tables.h"
#include "builtins/arguments.h"
#include "runtime/game_runtime.h"

namespace vrun {

// argument_relative of the running game; false when no game runs.
inline bool ActionRelative() {
  const CGameRuntime* game = RunningGame();
  return game != nullptr && game->argumentRelative;
}

// A position argument: with the relative option, self's coordinate is added.
inline double ActionX(const BuiltinCall& call, int index) {
  const double value = RealArg(call, index);
  return ActionRelative() && call.self != nullptr ? value + call.self->x() : value;
}
inline double ActionY(const BuiltinCall& call, int index) {
  const double value = RealArg(call, index);
  return ActionRelative() && call.self != nullptr ? value + call.self->y() : value;
}

// A value argument: with the relative option, added to the current value.
inline double ActionValue(const BuiltinCall& call, int index, double current) {
  const double value = RealArg(call, index);
  return ActionRelative() ? current + value : value;
}

// The comparison operations of the question actions: 0 equal to, 1 smaller than, 2 larger
// than; any other operation is never true. Reals compare by their difference, with the
// tolerance of the language's comparisons.
bool CompareByOperation(double left, double right, std::int32_t operation);

// The text of a message or question: "#" starts a new line; a backslash right before "#"
// keeps the "#" and is dropped.
std::string MessageText(std::string_view text);

// Closing a dialog leaves no key or button behind for the game to see.
void ClearInputAfterDialog();

}  // namespace vrun
