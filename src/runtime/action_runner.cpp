// Running an action list: blocks, else, repeat and exit, the instances an action applies to,
// questions and their negation, and actions that call a function or run code with arguments.
// Every routine gives the position to go on from, or kEndOfList when the list must end.
#include <array>
#include <cmath>

#include "runtime/game_runtime.h"
#include "script/action_code.h"
#include "script/builtin_variables.h"
#include "script/real_to_int.h"
#include "script/script_table.h"

namespace vrun {

namespace {

// Any position at or past Count() ends the loop in Run, so returning this value ends the whole
// list, as long as the list is shorter than this value.
constexpr std::int32_t kEndOfList = 10000000;

// One run of a list; nested lists (through events performed by its actions) get their own.
class ActionListRun {
 public:
  // actions_ is a reference into the event, so the event must outlive this object; RunActions
  // builds one and runs it at once.
  ActionListRun(CGameRuntime& game, CInstance* self, CInstance* other, const CEvent& event)
      : game_(game), self_(self), other_(other), actions_(event.actions) {}

  // Each step returns the position of the next action to run, so nested blocks, questions and
  // repeats carry on from wherever the previous step stopped.
  void Run() {
    std::int32_t position = 0;
    while (position < Count())
      position = Execute(position);
  }

 private:
  std::int32_t Count() const { return static_cast<std::int32_t>(actions_.size()); }
  const CAction& At(std::int32_t position) const {
    return actions_[static_cast<std::size_t>(position)];
  }
  bool Pending() const { return game_.Loop().pendingCode != kPendingNone; }

  // Pending is checked both before and after the step, so a request raised anywhere inside, even
  // deep in a nested block, makes every caller up the chain see kEndOfList and stop.
  std::int32_t Execute(std::int32_t position) {
    if (position >= Count() || Pending()) return kEndOfList;
    const CAction& action = At(position);
    std::int32_t next;
    if (action.kind == kActionBeginBlock) {
      next = Block(position);
    } else if (action.kind == kActionRepeat) {
      next = Repeat(position);
    } else if (action.isQuestion) {
      next = Question(position);
    } else {
      next = Normal(position);
    }
    return Pending() ? kEndOfList : next;
  }

  // Gives the position just past the action without running it, taking its body along. For the
  // list [question, begin, a, end, b], Skip(0) calls Skip(1), which walks 2 and stops at the end
  // at 3, so the result is 4. A block with no end runs to Count() + 1, which ends the list.
  std::int32_t Skip(std::int32_t position) const {
    if (position >= Count()) return kEndOfList;
    const CAction& action = At(position);
    if (action.kind == kActionBeginBlock) {
      std::int32_t q = position + 1;
      while (q < Count() && At(q).kind != kActionEndBlock)
        q = Skip(q);
      return q + 1;
    }
    if (action.isQuestion || action.kind == kActionRepeat) return Skip(position + 1);
    return position + 1;
  }

  // An exit or pending request inside the block returns kEndOfList, so it ends the whole list and
  // not just the block.
  std::int32_t Block(std::int32_t position) {
    std::int32_t q = position + 1;
    while (q < Count() && At(q).kind != kActionEndBlock) {
      q = Execute(q);
      if (q == kEndOfList || Pending()) return kEndOfList;
    }
    return q + 1;
  }

  // Stray end-block and else actions reach here only when nothing consumed them, and they are
  // stepped over like actions that do nothing.
  std::int32_t Normal(std::int32_t position) {
    game_.Context().actionIndex = position;
    const CAction& action = At(position);
    if (action.kind == kActionExit) return kEndOfList;
    if (action.kind == kActionEndBlock || action.kind == kActionElse ||
        action.executionType == kExecuteNothing) {
      return position + 1;
    }
    const bool walked = ForEachTarget(action, [&](CInstance* self, CInstance* other) {
      Apply(action, self, other);
      return true;
    });
    if (!walked) return kEndOfList;
    return position + 1;
  }

  // Calls act(self, other) for each target of the action: self, other (the two swapped), or
  // each live instance of an object's family, until act gives false. False when a request
  // became pending while the family was walked.
  template <typename Act>
  bool ForEachTarget(const CAction& action, Act&& act) {
    // The family length is read once before the walk, so instances added by the actions are not
    // visited. An appliesTo that is neither self, other nor an existing object calls act for
    // nothing and still gives true.
    if (!action.showsAppliesTo || action.appliesTo == kAppliesToSelf) {
      act(self_, other_);
    } else if (action.appliesTo == kAppliesToOther) {
      act(other_, self_);
    } else if (game_.Game().objects.Exists(action.appliesTo)) {
      CInstanceLists* lists = game_.Instances();
      const std::size_t count = lists != nullptr ? lists->FamilyListLength(action.appliesTo) : 0;
      for (std::size_t i = 0; i < count; ++i) {
        CInstance* target = lists->FamilyListAt(action.appliesTo, i);
        if (target == nullptr || target->destroyed) continue;
        const bool goOn = act(target, other_);
        if (Pending()) return false;
        if (!goOn) break;
      }
    }
    return true;
  }

  // For a family the walk stops at the first false answer, so the answer is true only when every
  // live target answered true. For [question, a, else, b], a true answer runs 1, which returns 2,
  // then skips 3, giving 4. A false answer skips 1, reaching 2, then runs 3.
  std::int32_t Question(std::int32_t position) {
    game_.Context().actionIndex = position;
    const CAction& action = At(position);
    // With no instance to ask the answer is true.
    bool answer = true;
    const bool walked = ForEachTarget(action, [&](CInstance* self, CInstance* other) {
      answer = Answer(action, self, other);
      return answer;
    });
    if (!walked) return kEndOfList;
    std::int32_t q = answer ? Execute(position + 1) : Skip(position + 1);
    if (q < Count() && At(q).kind == kActionElse) q = answer ? Skip(q + 1) : Execute(q + 1);
    return q;
  }

  // The count is evaluated once for self_ and other_, not for the applies-to targets. A non-real
  // value or a count of 0 or less runs nothing. The repeated action is skipped once at the end to
  // move past it.
  std::int32_t Repeat(std::int32_t position) {
    game_.Context().actionIndex = position;
    const CAction& action = At(position);
    const RValue times = Argument(action, 0, self_, other_);
    if (Pending()) return kEndOfList;
    const std::int64_t count = times.IsReal() ? RoundToInt64(times.real) : 0;
    for (std::int64_t i = 0; i < count; ++i) {
      if (Execute(position + 1) == kEndOfList || Pending()) return kEndOfList;
    }
    return Skip(position + 1);
  }

  // A non-real result counts as 0. With 0.5, a plain question is true and a negated one is false.
  bool Answer(const CAction& action, CInstance* self, CInstance* other) {
    const RValue result = Apply(action, self, other);
    const double real = result.IsReal() ? result.real : 0.0;
    return action.negate ? real < 0.5 : real >= 0.5;
  }

  // Argument i of the action, evaluated for this target.
  RValue Argument(const CAction& action, std::int32_t index, CInstance* self, CInstance* other) {
    // A missing action code or an index out of range gives real 0. A constant argument, or one
    // with no compiled code, gives the stored constant without running anything.
    const CActionCode* code = ActionCodeOf(action);
    if (code == nullptr || index < 0 || index >= kMaxActionArguments) return RValue::Real(0);
    const auto slot = static_cast<std::size_t>(index);
    if (action.argumentKinds[slot] == kArgumentConstant || !code->argumentCodes[slot]) {
      return code->argumentConstants[slot];
    }
    RValue value;
    game_.RunCode(self, other, *code->argumentCodes[slot], value);
    return value;
  }

  // The count is clamped to [0, kMaxActionArguments], so a negative or oversized argumentCount
  // cannot index past the arrays.
  RValue Apply(const CAction& action, CInstance* self, CInstance* other) {
    RValue result = RValue::Real(0);
    const CActionCode* code = ActionCodeOf(action);
    if (code == nullptr) return result;
    const std::int32_t count =
        std::clamp<std::int32_t>(action.argumentCount, 0, kMaxActionArguments);
    if (action.executionType == kExecuteFunction) {
      game_.argumentRelative = action.mayBeRelative && action.relative;
      std::array<RValue, kMaxActionArguments> arguments{};
      for (std::int32_t i = 0; i < count; ++i) {
        arguments[static_cast<std::size_t>(i)] = Argument(action, i, self, other);
      }
      if (action.functionIndex < 0) return result;
      Interpreter& interpreter = game_.Code();
      // Any earlier pending error is cleared first, so only an error raised by this call is
      // reported and then cleared.
      interpreter.ClearPending();
      if (!CallCallable(interpreter, action.functionIndex, RoomInstanceAccess::RefOf(self),
                        RoomInstanceAccess::RefOf(other),
                        std::span<const RValue>(arguments.data(), static_cast<std::size_t>(count)),
                        result)) {
        if (interpreter.Pending().pending) {
          ReportRuntimeError(interpreter.Pending().Format(), false);
          interpreter.ClearPending();
        }
      }
      return result;
    }
    // The first count script argument slots and argumentRelative are saved and then restored after
    // the program runs. A nested action run from inside the program therefore cannot leave its
    // arguments behind for this caller. Slots past count are left as they were.
    if (action.executionType == kExecuteCode && code->program) {
      ScriptArgumentArray& scriptArguments = ScriptArguments();
      std::array<RValue, kMaxActionArguments> saved{};
      for (std::int32_t i = 0; i < count; ++i) {
        saved[static_cast<std::size_t>(i)] = scriptArguments.Read(static_cast<std::size_t>(i));
      }
      const bool savedRelative = game_.argumentRelative;
      game_.argumentRelative = action.mayBeRelative && action.relative;
      for (std::int32_t i = 0; i < count; ++i) {
        RValue value = Argument(action, i, self, other);
        scriptArguments[static_cast<std::size_t>(i)] = std::move(value);
      }
      game_.RunCode(self, other, *code->program, result);
      for (std::int32_t i = 0; i < count; ++i) {
        scriptArguments[static_cast<std::size_t>(i)] =
            std::move(saved[static_cast<std::size_t>(i)]);
      }
      game_.argumentRelative = savedRelative;
    }
    return result;
  }

  CGameRuntime& game_;
  CInstance* self_;
  CInstance* other_;
  const std::vector<CAction>& actions_;
};

}  // namespace

// A fresh run per call gives each nested event its own self, other and list.
void CGameRuntime::RunActions(CInstance* self, CInstance* other, const CEvent& event) {
  ActionListRun(*this, self, other, event).Run();
}

// The result of the interpreter's ExecuteCode is returned as is.
bool CGameRuntime::RunCode(CInstance* self, CInstance* other, const CCode& code, RValue& result) {
  return interpreter_.ExecuteCode(RoomInstanceAccess::RefOf(self), RoomInstanceAccess::RefOf(other),
                                  code, result);
}

}  // namespace vrun
