// Statements of the interpreter: blocks, assignments, calls, conditions, loops and switch.
// Each gives an outcome; break and continue are consumed by the loop they belong to and exit
// and failures travel up to the run.
#include "script/globals.h"
#include "script/interpreter.h"
#include "script/operators.h"
#include "script/real_to_int.h"

namespace vrun {

namespace {

// The outcome of a loop body as the loop sees it: true to go on with the next iteration.
bool LoopGoesOn(StatementOutcome& outcome) {
  // Continue has only cut the body short, so like Normal it lets the loop go on to its condition
  // or step.
  if (outcome == StatementOutcome::Normal || outcome == StatementOutcome::Continue) return true;
  // Break is consumed here and the loop ends normally; Exit and Failed are left as they are and
  // travel up past the loop.
  if (outcome == StatementOutcome::Break) outcome = StatementOutcome::Normal;
  return false;
}

bool CaseMatches(const RValue& switchValue, const RValue& label) {
  // Kinds must agree first, so a real switch value 1 never matches the string label "1".
  if (switchValue.kind != label.kind) return false;
  // Reals match only when exactly equal; strings compare by their text.
  return switchValue.IsString() ? switchValue.text == label.text : switchValue.real == label.real;
}

}  // namespace

bool Interpreter::EvaluateCondition(CodeContext& context, NodeIndex node, std::string_view message,
                                    bool& truth) {
  RValue value;
  if (!EvaluateExpression(context, node, value)) return false;
  // A string condition fails at the condition's own position with the caller's message, so if and
  // while report different texts.
  if (value.IsString()) {
    Fail(context, context.Tree().Node(node).position, std::string(message));
    return false;
  }
  truth = IsTrue(value.real);
  return true;
}

StatementOutcome Interpreter::ExecuteNode(CodeContext& context, const RToken& node,
                                          RValue& result) {
  const CodeTree& tree = context.Tree();
  switch (node.kind) {
    case NodeKind::EmptyProgram:
      return StatementOutcome::Normal;
    case NodeKind::Block:
      return ExecuteBlock(context, node, result);
    case NodeKind::Assignment:
      return ExecuteAssignment(context, node, result);
    case NodeKind::Call:
      // A call used as a statement leaves its value in result, the value a run hands back.
      return EvaluateCall(context, node, result) ? StatementOutcome::Normal
                                                 : StatementOutcome::Failed;
    case NodeKind::If:
      return ExecuteIf(context, node, result);
    case NodeKind::While:
      return ExecuteWhile(context, node, result);
    case NodeKind::DoUntil:
      return ExecuteDoUntil(context, node, result);
    case NodeKind::For:
      return ExecuteFor(context, node, result);
    case NodeKind::Repeat:
      return ExecuteRepeat(context, node, result);
    case NodeKind::With:
      return ExecuteWith(context, node, result);
    case NodeKind::Switch:
      return ExecuteSwitch(context, node, result);
    case NodeKind::Return:
      // return with a value leaves it in result; Exit then passes through every enclosing loop and
      // switch, and RunCode counts it as success.
      if (node.childCount > 0 && !EvaluateExpression(context, tree.Child(node, 0), result)) {
        return StatementOutcome::Failed;
      }
      return StatementOutcome::Exit;
    case NodeKind::Exit:
      return StatementOutcome::Exit;
    case NodeKind::Break:
      return StatementOutcome::Break;
    case NodeKind::Continue:
      return StatementOutcome::Continue;
    // Case and Default reach here only outside a switch, since ExecuteSwitch skips them when
    // running its body.
    case NodeKind::Case:
      return Fail(context, node.position, "Case statement only allowed inside switch statement.");
    case NodeKind::Default:
      return Fail(context, node.position,
                  "Default statement only allowed inside switch statement.");
    // var has no run-time effect.
    case NodeKind::Var:
      return StatementOutcome::Normal;
    case NodeKind::GlobalVar:
      // Each child of globalvar names a variable id in its argument, which is both marked and
      // declared.
      for (const NodeIndex child : tree.Children(node)) {
        const std::int32_t id = tree.Node(child).argument;
        MarkGlobalVar(id);
        GlobalVariables().Declare(id);
      }
      return StatementOutcome::Normal;
    default:
      return Fail(context, node.position, "Statement expected.");
  }
}

StatementOutcome Interpreter::ExecuteBlock(CodeContext& context, const RToken& node,
                                           RValue& result) {
  for (const NodeIndex child : context.Tree().Children(node)) {
    const StatementOutcome outcome = ExecuteStatement(context, child, result);
    // The first outcome that is not Normal ends the block and goes up, so statements after a
    // break, exit or failure do not run.
    if (outcome != StatementOutcome::Normal) return outcome;
  }
  return StatementOutcome::Normal;
}

StatementOutcome Interpreter::ExecuteAssignment(CodeContext& context, const RToken& node,
                                                RValue& result) {
  const CodeTree& tree = context.Tree();
  // Child 0 is the target and child 1 the value.
  if (node.childCount != 2) return Fail(context, node.position, "Statement expected.");
  const RToken& target = tree.Node(tree.Child(node, 0));
  VariableReference reference;
  RValue value;
  // The target's selector and indices are evaluated before the value expression.
  if (!EvaluateReference(context, target, reference) ||
      !EvaluateExpression(context, tree.Child(node, 1), value)) {
    return StatementOutcome::Failed;
  }
  // A compound assignment such as += reads the current value first, so a missing variable fails as
  // a read would, then writes back the combined value.
  const Operator op = CompoundOperator(node.argument);
  if (op != Operator::Assign) {
    RValue current;
    if (!ReadVariable(context, reference, target.position, current)) {
      return StatementOutcome::Failed;
    }
    const OperatorError error = ApplyBinary(op, current, value);
    if (error != OperatorError::None) {
      return Fail(context, target.position, OperatorErrorMessage(error));
    }
    value = std::move(current);
  }
  if (!WriteVariable(context, reference, target.position, value)) return StatementOutcome::Failed;
  // The assigned value becomes the statement's result.
  result = std::move(value);
  return StatementOutcome::Normal;
}

StatementOutcome Interpreter::ExecuteIf(CodeContext& context, const RToken& node, RValue& result) {
  const CodeTree& tree = context.Tree();
  bool truth = false;
  // Child 0 is the condition, child 1 the then-branch and the optional child 2 the else-branch.
  if (!EvaluateCondition(context, tree.Child(node, 0), "Expression expected", truth)) {
    return StatementOutcome::Failed;
  }
  if (truth) return ExecuteStatement(context, tree.Child(node, 1), result);
  if (node.childCount > 2) return ExecuteStatement(context, tree.Child(node, 2), result);
  return StatementOutcome::Normal;
}

StatementOutcome Interpreter::ExecuteWhile(CodeContext& context, const RToken& node,
                                           RValue& result) {
  const CodeTree& tree = context.Tree();
  for (;;) {
    bool truth = false;
    // The condition is checked before every body, the first one included, so the body may never
    // run.
    if (!EvaluateCondition(context, tree.Child(node, 0), "Boolean expression expected", truth)) {
      return StatementOutcome::Failed;
    }
    if (!truth) return StatementOutcome::Normal;
    StatementOutcome outcome = ExecuteStatement(context, tree.Child(node, 1), result);
    if (!LoopGoesOn(outcome)) return outcome;
  }
}

StatementOutcome Interpreter::ExecuteDoUntil(CodeContext& context, const RToken& node,
                                             RValue& result) {
  const CodeTree& tree = context.Tree();
  for (;;) {
    // The body runs once before the first check, and the loop ends as soon as the condition is
    // true.
    StatementOutcome outcome = ExecuteStatement(context, tree.Child(node, 0), result);
    if (!LoopGoesOn(outcome)) return outcome;
    bool truth = false;
    if (!EvaluateCondition(context, tree.Child(node, 1), "Boolean expression expected", truth)) {
      return StatementOutcome::Failed;
    }
    if (truth) return StatementOutcome::Normal;
  }
}

StatementOutcome Interpreter::ExecuteFor(CodeContext& context, const RToken& node, RValue& result) {
  const CodeTree& tree = context.Tree();
  // The initial and step statements do not give the run its result.
  RValue scratch;
  // Children are 0 the initial statement, 1 the condition, 2 the step and 3 the body; a non-Normal
  // initial statement skips the loop and its outcome is returned as it is.
  StatementOutcome step = ExecuteStatement(context, tree.Child(node, 0), scratch);
  while (step == StatementOutcome::Normal) {
    bool truth = false;
    if (!EvaluateCondition(context, tree.Child(node, 1), "Expression expected", truth)) {
      return StatementOutcome::Failed;
    }
    if (!truth) return StatementOutcome::Normal;
    StatementOutcome outcome = ExecuteStatement(context, tree.Child(node, 3), result);
    if (!LoopGoesOn(outcome)) return outcome;
    // After Continue the step still runs, because LoopGoesOn let the loop go on.
    step = ExecuteStatement(context, tree.Child(node, 2), scratch);
  }
  // A step that does not end Normal stops the loop, and its outcome is returned unchanged.
  return step;
}

StatementOutcome Interpreter::ExecuteRepeat(CodeContext& context, const RToken& node,
                                            RValue& result) {
  const CodeTree& tree = context.Tree();
  RValue count;
  if (!EvaluateExpression(context, tree.Child(node, 0), count)) return StatementOutcome::Failed;
  if (count.IsString()) {
    return Fail(context, tree.Node(tree.Child(node, 0)).position, "Repeat count must be a number");
  }
  // The count is evaluated once before the loop, so a body that changes it does not change the
  // number of passes; a count that rounds to zero or below runs nothing.
  const std::int64_t times = RoundToInt64(count.real);
  for (std::int64_t i = 0; i < times; ++i) {
    StatementOutcome outcome = ExecuteStatement(context, tree.Child(node, 1), result);
    if (!LoopGoesOn(outcome)) return outcome;
  }
  return StatementOutcome::Normal;
}

StatementOutcome Interpreter::ExecuteSwitch(CodeContext& context, const RToken& node,
                                            RValue& result) {
  const CodeTree& tree = context.Tree();
  RValue value;
  if (!EvaluateExpression(context, tree.Child(node, 0), value)) return StatementOutcome::Failed;

  // The search stops at the first default label or the first matching case label.
  std::uint32_t start = node.childCount;
  for (std::uint32_t i = 1; i < node.childCount; ++i) {
    const RToken& statement = tree.Node(tree.Child(node, i));
    // A default placed before a matching case wins: with default at child 2 and the match at child
    // 4, running starts after child 2 and the case at child 4 is never evaluated.
    if (statement.kind == NodeKind::Default) {
      start = i;
      break;
    }
    // Ordinary statements between labels are passed over during the search.
    if (statement.kind != NodeKind::Case) continue;
    RValue label;
    if (statement.childCount == 0 ||
        !EvaluateExpression(context, tree.Child(statement, 0), label)) {
      // A case without an expression is recorded here; a label expression that failed has its
      // error pending already.
      return statement.childCount == 0 ? Fail(context, statement.position, "Expression expected")
                                       : StatementOutcome::Failed;
    }
    if (CaseMatches(value, label)) {
      start = i;
      break;
    }
  }
  // Running starts after the chosen label and falls through every later label, skipping the labels
  // themselves, until a break or the end.
  for (std::uint32_t i = start + 1; i < node.childCount; ++i) {
    const NodeIndex child = tree.Child(node, i);
    const NodeKind kind = tree.Node(child).kind;
    if (kind == NodeKind::Case || kind == NodeKind::Default) continue;
    const StatementOutcome outcome = ExecuteStatement(context, child, result);
    // The switch consumes Break, while Continue goes up to the enclosing loop.
    if (outcome == StatementOutcome::Break) return StatementOutcome::Normal;
    if (outcome != StatementOutcome::Normal) return outcome;
  }
  return StatementOutcome::Normal;
}

}  // namespace vrun
