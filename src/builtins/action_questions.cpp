// The question actions: conditions on instance counts, values, chance, the mouse, the grid,
// score, lives and health, the room order, and a question put to the player. Each gives 1 or 0
// (action_if gives its value); the action runner applies the negation.
#include <cstddef>
#include <string>

#include "builtins/action_arguments.h"
#include "platform/messages.h"
#include "runtime/instance_movement.h"
#include "runtime/instance_selection.h"
#include "script/random.h"
#include "script/real_to_int.h"
#include "script/runtime_errors.h"

namespace vrun {

namespace {

// One side of a die of n sides is worth this many draws.
constexpr double kDrawsPerSide = 1000;

// Questions answer 1 for true and 0 for false.
void SetAnswer(RValue& result, bool answer) {
  SetReal(result, answer ? 1 : 0);
}

void IfNumber(const BuiltinCall& call, RValue& result) {
  CGameRuntime* game = RunningGame();
  if (game == nullptr) return;
  double count = 0;
  // Counts each instance the selector visits, with self and other resolving the special selectors;
  // the count is then compared with the second argument by the operation in the third.
  InstanceSelection(game->Instances(), IntArg(call, 0), call.self, call.other)
      .ForEach([&](CInstance&) {
        ++count;
        return true;
      });
  SetAnswer(result, CompareByOperation(count, RealArg(call, 1), IntArg(call, 2)));
}

void If(const BuiltinCall& call, RValue& result) {
  // The first argument is copied as it is, string or real; with no argument the result is left
  // untouched.
  if (const RValue* value = ArgumentAt(call, 0)) result = *value;
}

void IfQuestion(const BuiltinCall& call, RValue& result) {
  if (RunningGame() == nullptr) return;
  const bool yes = AskQuestion(MessageText(TextArg(call, 0)));
  // Input is cleared after the dialog closes, so keys and buttons used to answer are not seen by
  // the game.
  ClearInputAfterDialog();
  SetAnswer(result, yes);
}

// One chance in `sides`: a draw from 0 to sides x 1000 - 1 that is at most 1000.
void IfDice(const BuiltinCall& call, RValue& result) {
  const double sides = RealArg(call, 0);
  // Sides of 1 or less, and NaN, always answer true.
  if (!(sides > 1)) {
    SetAnswer(result, true);
    return;
  }
  // Example: 6 sides gives 6000 draws, a draw from 0 to 5999, and true when the draw is at most
  // 1000.
  const std::int64_t draws = RoundToInt64(sides * kDrawsPerSide);
  const std::uint32_t draw = GameRandom().NextInteger(static_cast<std::uint64_t>(draws));
  SetAnswer(result, draw <= kDrawsPerSide);
}

void IfMouse(const BuiltinCall& call, RValue& result) {
  CGameRuntime* game = RunningGame();
  if (game == nullptr) return;
  const CInputState& input = game->Input();
  const std::int32_t button = IntArg(call, 0);
  // A released button counts as well as a held one for buttons 1 to kMouseButtonCount.
  if (button >= 1 && button <= kMouseButtonCount) {
    const auto slot = static_cast<std::size_t>(button - 1);
    SetAnswer(result, input.buttonHeld[slot] || input.buttonReleased[slot]);
    return;
  }
  // Any other button value asks whether no button is held at all.
  bool anyHeld = false;
  for (const bool held : input.buttonHeld)
    anyHeld = anyHeld || held;
  SetAnswer(result, !anyHeld);
}

void IfAligned(const BuiltinCall& call, RValue& result) {
  if (call.self == nullptr) return;
  SetAnswer(result, PlaceSnapped(*call.self, RealArg(call, 0), RealArg(call, 1)));
}

void IfVariable(const BuiltinCall& call, RValue& result) {
  const RValue* left = ArgumentAt(call, 0);
  const RValue* right = ArgumentAt(call, 1);
  if (left == nullptr || right == nullptr) return;
  // A string compared with a real is an error and leaves the result untouched.
  if (left->IsString() != right->IsString()) {
    ReportRuntimeError("Cannot compare arguments.", false);
    return;
  }
  const std::int32_t operation = IntArg(call, 2);
  if (left->IsString()) {
    // Strings compare by their bytes; the sign of compare stands in for the left value against 0.
    const int order = left->text.View().compare(right->text.View());
    SetAnswer(result, CompareByOperation(order, 0, operation));
  } else {
    SetAnswer(result, CompareByOperation(left->real, right->real, operation));
  }
}

void IfScore(const BuiltinCall& call, RValue& result) {
  if (CGameRuntime* game = RunningGame()) {
    SetAnswer(result, CompareByOperation(game->Loop().score, RealArg(call, 0), IntArg(call, 1)));
  }
}

void IfLife(const BuiltinCall& call, RValue& result) {
  if (CGameRuntime* game = RunningGame()) {
    SetAnswer(result, CompareByOperation(game->Loop().lives, RealArg(call, 0), IntArg(call, 1)));
  }
}

void IfHealth(const BuiltinCall& call, RValue& result) {
  if (CGameRuntime* game = RunningGame()) {
    SetAnswer(result, CompareByOperation(game->Loop().health, RealArg(call, 0), IntArg(call, 1)));
  }
}

void IfPreviousRoom(const BuiltinCall&, RValue& result) {
  if (CGameRuntime* game = RunningGame()) {
    const auto& order = game->Game().roomOrder;
    // True unless the current room is first in the room order; an empty order always answers true.
    SetAnswer(result, order.empty() || order.front() != game->CurrentRoomIndex());
  }
}

void IfNextRoom(const BuiltinCall&, RValue& result) {
  if (CGameRuntime* game = RunningGame()) {
    const auto& order = game->Game().roomOrder;
    // True unless the current room is last in the room order; an empty order always answers true.
    SetAnswer(result, order.empty() || order.back() != game->CurrentRoomIndex());
  }
}

constexpr BuiltinFunctionDef kActionQuestionFunctions[] = {
    {"action_if_previous_room", IfPreviousRoom, 0},
    {"action_if_next_room", IfNextRoom, 0},
    {"action_if", If, 1},
    {"action_if_number", IfNumber, 3},
    {"action_if_question", IfQuestion, 1},
    {"action_if_dice", IfDice, 1},
    {"action_if_mouse", IfMouse, 1},
    {"action_if_aligned", IfAligned, 2},
    {"action_if_variable", IfVariable, 3},
    {"action_if_score", IfScore, 2},
    {"action_if_life", IfLife, 2},
    {"action_if_health", IfHealth, 2},
};

}  // namespace

std::span<const BuiltinFunctionDef> ActionQuestionTable() {
  return kActionQuestionFunctions;
}

}  // namespace vrun
