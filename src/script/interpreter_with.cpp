// The with statement: runs its body once for each chosen instance, with that instance as self
// and the previous self as other. One chosen instance passes break on to the enclosing loop;
// a list of instances (all, an object) is ended by break.
#include "script/interpreter.h"
#include "script/real_to_int.h"

namespace vrun {

StatementOutcome Interpreter::RunWithBody(CodeContext& context, InstanceRef instance,
                                          NodeIndex body, RValue& result) {
  const InstanceRef savedSelf = context.self;
  const InstanceRef savedOther = context.other;
  context.other = context.self;
  context.self = instance;
  const StatementOutcome outcome = ExecuteStatement(context, body, result);
  context.self = savedSelf;
  context.other = savedOther;
  return outcome;
}

StatementOutcome Interpreter::ExecuteWith(CodeContext& context, const RToken& node,
                                          RValue& result) {
  const CodeTree& tree = context.Tree();
  const NodeIndex body = tree.Child(node, 1);
  RValue value;
  if (!EvaluateExpression(context, tree.Child(node, 0), value)) return StatementOutcome::Failed;
  if (value.IsString()) return Fail(context, node.position, "Object id expected");
  const std::int32_t selector = RoundToInt(value.real);

  InstanceRef single;
  switch (selector) {
    case kLocalSelector:
      return Fail(context, node.position, "Cannot use local in with statement.");
    case -5:
      return Fail(context, node.position, "Cannot use global in with statement.");
    case -4:
      return StatementOutcome::Normal;
    case -2:
      single = context.other;
      break;
    case -1:
    case kUnqualifiedSelector:
      single = context.self;
      break;
    default:
      if (selector >= kFirstInstanceId) {
        single = instances_.FindById(selector);
        if (!single.Valid()) return StatementOutcome::Normal;
      } else if (selector < kLocalSelector) {
        return StatementOutcome::Normal;  // no object has a negative index
      }
      break;
  }

  if (single.Valid()) {
    // Continue ends a with over one instance; anything else goes to the enclosing statement.
    const StatementOutcome outcome = RunWithBody(context, single, body, result);
    return outcome == StatementOutcome::Continue ? StatementOutcome::Normal : outcome;
  }
  if (selector == -2 || selector == -1 || selector == kUnqualifiedSelector) {
    return StatementOutcome::Normal;  // self or other is absent
  }

  // The length is taken once; InstanceAt skips instances destroyed meanwhile and positions
  // past a list that shrank.
  const std::size_t length = instances_.ListLength(selector);
  for (std::size_t i = 0; i < length; ++i) {
    const InstanceRef instance = instances_.InstanceAt(selector, i);
    if (!instance.Valid()) continue;
    const StatementOutcome outcome = RunWithBody(context, instance, body, result);
    if (outcome == StatementOutcome::Normal || outcome == StatementOutcome::Continue) continue;
    return outcome == StatementOutcome::Break ? StatementOutcome::Normal : outcome;
  }
  return StatementOutcome::Normal;
}

}  // namespace vrun
