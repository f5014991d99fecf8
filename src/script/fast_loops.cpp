// Loops and switch of the lowered form. A loop goes on after a body that ended normally or
// with continue, ends normally on break, and passes exit and failures on.
#include "script/fast_handlers.h"
#include "script/fast_operator_ops.h"
#include "script/fast_value.h"
#include "script/real_to_int.h"

namespace vrun::fast {

using lowered::BinaryExpr;
using lowered::CountedForStmt;
using lowered::LoopStmt;
using lowered::OperandShape;
using lowered::RepeatStmt;
using lowered::SwitchStmt;

namespace {

// True to go on with the next iteration; otherwise `outcome` is what the loop ends with.
bool LoopGoesOn(StatementOutcome& outcome) {
  // Continue is treated like Normal, so a continue in the body never leaves the loop; it only
  // skips the rest of that iteration.
  if (outcome == StatementOutcome::Normal || outcome == StatementOutcome::Continue) return true;
  // Break is consumed here and becomes Normal, so the code after the loop goes on; Exit and Failed
  // pass out unchanged.
  if (outcome == StatementOutcome::Break) outcome = StatementOutcome::Normal;
  return false;
}

// The condition's truth; Failed after recording `message` for a string.
Truth TestCondition(const Expr& condition, FastFrame& frame, const char* message) {
  const Truth truth = condition.Test(frame);
  // True, False and Failed pass through as they are; a Failed condition has already recorded its
  // own error, so no second message is added.
  if (truth != Truth::NotReal) return truth;
  FailAt(frame, condition.position, message);
  return Truth::Failed;
}

// A string never matches a real label. Reals match only when exactly equal, not within the
// tolerance the comparison operators use, so 1 and 1.0000001 do not match.
bool CaseMatches(const RValue& switchValue, const RValue& label) {
  if (switchValue.kind != label.kind) return false;
  return switchValue.IsString() ? switchValue.text == label.text : switchValue.real == label.real;
}

}  // namespace

StatementOutcome ExecWhile(const Stmt& node, FastFrame& frame, RValue& result) {
  const auto& loop = static_cast<const LoopStmt&>(node);
  for (;;) {
    // The condition is tested before every iteration, the first included. If it is false at once,
    // the body never runs and `result` is left as it was.
    const Truth truth = TestCondition(*loop.condition, frame, "Boolean expression expected");
    if (truth == Truth::Failed) return StatementOutcome::Failed;
    if (truth == Truth::False) return StatementOutcome::Normal;
    StatementOutcome outcome = loop.body->Exec(frame, result);
    if (!LoopGoesOn(outcome)) return outcome;
  }
}

StatementOutcome ExecDoUntil(const Stmt& node, FastFrame& frame, RValue& result) {
  const auto& loop = static_cast<const LoopStmt&>(node);
  for (;;) {
    // The body runs at least once, and the loop stops when the condition becomes True, the
    // opposite of while.
    StatementOutcome outcome = loop.body->Exec(frame, result);
    if (!LoopGoesOn(outcome)) return outcome;
    const Truth truth = TestCondition(*loop.condition, frame, "Boolean expression expected");
    if (truth == Truth::Failed) return StatementOutcome::Failed;
    if (truth == Truth::True) return StatementOutcome::Normal;
  }
}

StatementOutcome ExecFor(const Stmt& node, FastFrame& frame, RValue& result) {
  const auto& loop = static_cast<const LoopStmt&>(node);
  // The initial and step statements do not give the run its result.
  ScratchValue scratch;
  // `step` holds the outcome of the initial statement and then of each step statement. Any outcome
  // other than Normal ends the loop and is returned at the end.
  StatementOutcome step = loop.initial->Exec(frame, *scratch);
  while (step == StatementOutcome::Normal) {
    const Truth truth = TestCondition(*loop.condition, frame, "Expression expected");
    if (truth == Truth::Failed) return StatementOutcome::Failed;
    if (truth == Truth::False) return StatementOutcome::Normal;
    StatementOutcome outcome = loop.body->Exec(frame, result);
    if (!LoopGoesOn(outcome)) return outcome;
    // The step runs after a body that ended Normal or with continue, so continue still advances
    // the loop.
    step = loop.step->Exec(frame, *scratch);
  }
  return step;
}

namespace {

// The limit of a counted loop when it is a real without a string part.
template <OperandShape Shape>
bool PlainLimit(const lowered::Operand& limit, FastFrame& frame, double& out) {
  if constexpr (Shape == OperandShape::Constant) {
    out = limit.constant.real;  // only plain real constants make a counted loop
    return true;
  } else {
    const RValue* value = LocalValue(frame, limit.slot);
    // A real that carries a string part does not count as a plain limit, so the full condition
    // test answers instead.
    if (value == nullptr || !value->IsReal() || !value->text.Empty()) return false;
    out = value->real;
    return true;
  }
}

// ExecFor with the condition and step of the counter done inline: the same test as the
// comparison's real routine and the same sum as the compound assignment's.
template <typename Op, OperandShape Limit>
StatementOutcome ExecCountedFor(const Stmt& node, FastFrame& frame, RValue& result) {
  const auto& loop = static_cast<const CountedForStmt&>(node);
  const auto& condition = static_cast<const BinaryExpr&>(*loop.condition);
  LocalSlot& counter = frame.slots[loop.counter];
  RValue& count = counter.variable.value;
  ScratchValue scratch;
  StatementOutcome step = loop.initial->Exec(frame, *scratch);
  while (step == StatementOutcome::Normal) {
    double limit = 0;
    Truth truth;
    // The inline test needs a counter that exists and holds a plain real, and a plain limit.
    // Otherwise the whole condition is evaluated, which also reports any error. With LessOp, a
    // counter of 3 and a limit of 5 give 3-5 = -2 < -tolerance, so the result is True.
    if (counter.exists && count.IsReal() && count.text.Empty() &&
        PlainLimit<Limit>(condition.right, frame, limit)) {
      truth = Op::Holds(count.real, limit) ? Truth::True : Truth::False;
    } else {
      truth = TestCondition(condition, frame, "Expression expected");
    }
    if (truth == Truth::Failed) return StatementOutcome::Failed;
    if (truth == Truth::False) return StatementOutcome::Normal;
    StatementOutcome outcome = loop.body->Exec(frame, result);
    if (!LoopGoesOn(outcome)) return outcome;
    // A real counter is advanced directly, for example 3 + 1 = 4 with an increment of 1, and
    // `step` stays Normal. Otherwise the step statement runs, and its outcome decides whether the
    // loop goes on.
    if (counter.exists && count.IsReal()) {
      count.real += loop.increment;
    } else {
      step = loop.step->Exec(frame, *scratch);
    }
  }
  return step;
}

template <typename Op>
Stmt::ExecFn CountedForFor(OperandShape limit) {
  if (limit == OperandShape::Constant) return &ExecCountedFor<Op, OperandShape::Constant>;
  if (limit == OperandShape::Local) return &ExecCountedFor<Op, OperandShape::Local>;
  // No counted routine exists for a limit that is neither a constant nor a local.
  return nullptr;
}

}  // namespace

Stmt::ExecFn CountedForRoutine(Operator op, OperandShape limit) {
  switch (op) {
    case Operator::Less:
      return CountedForFor<LessOp>(limit);
    case Operator::LessEqual:
      return CountedForFor<LessEqualOp>(limit);
    case Operator::Greater:
      return CountedForFor<GreaterOp>(limit);
    case Operator::GreaterEqual:
      return CountedForFor<GreaterEqualOp>(limit);
    default:
      // Only the four ordering comparisons have counted routines.
      return nullptr;
  }
}

StatementOutcome ExecRepeat(const Stmt& node, FastFrame& frame, RValue& result) {
  const auto& loop = static_cast<const RepeatStmt&>(node);
  ScratchValue count;
  if (!loop.count->Eval(frame, *count)) return StatementOutcome::Failed;
  if (count->IsString()) {
    FailAt(frame, loop.count->position, "Repeat count must be a number");
    return StatementOutcome::Failed;
  }
  // A count at or below zero after rounding runs the body no times.
  const std::int64_t times = RoundToInt64(count->real);
  for (std::int64_t i = 0; i < times; ++i) {
    StatementOutcome outcome = loop.body->Exec(frame, result);
    if (!LoopGoesOn(outcome)) return outcome;
  }
  return StatementOutcome::Normal;
}

StatementOutcome ExecSwitch(const Stmt& node, FastFrame& frame, RValue& result) {
  const auto& statement = static_cast<const SwitchStmt&>(node);
  ScratchValue value;
  // The switch value is evaluated once, before any label.
  if (!statement.value->Eval(frame, *value)) return StatementOutcome::Failed;

  // The search stops at the first default label or the first matching case label.
  const std::size_t count = statement.entries.size();
  // If nothing matches and no default comes first, `start` stays at `count`. The second loop then
  // begins past the end and runs nothing.
  std::size_t start = count;
  for (std::size_t i = 0; i < count; ++i) {
    const SwitchStmt::Entry& entry = statement.entries[i];
    // A default that comes before the matching case wins. With the entries default, case 1 and a
    // value of 1, execution starts after the default.
    if (entry.kind == SwitchStmt::EntryKind::Default) {
      start = i;
      break;
    }
    // Statement entries are skipped while searching for the starting label.
    if (entry.kind != SwitchStmt::EntryKind::Case) continue;
    if (entry.label == nullptr) {
      FailAt(frame, entry.position, "Expression expected");
      return StatementOutcome::Failed;
    }
    RValue label;
    // Labels are evaluated in order and only up to the first match, so later labels are never
    // evaluated.
    if (!entry.label->Eval(frame, label)) return StatementOutcome::Failed;
    if (CaseMatches(*value, label)) {
      start = i;
      break;
    }
  }
  // Execution starts after the chosen label and falls through later labels, running every
  // statement entry until break or the end.
  for (std::size_t i = start + 1; i < count; ++i) {
    const SwitchStmt::Entry& entry = statement.entries[i];
    if (entry.kind != SwitchStmt::EntryKind::Statement) continue;
    const StatementOutcome outcome = entry.statement->Exec(frame, result);
    // Break ends the switch normally. Continue, exit and failures pass out, so a continue reaches
    // the enclosing loop.
    if (outcome == StatementOutcome::Break) return StatementOutcome::Normal;
    if (outcome != StatementOutcome::Normal) return outcome;
  }
  return StatementOutcome::Normal;
}

}  // namespace vrun::fast
