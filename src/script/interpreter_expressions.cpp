// Expressions of the interpreter: constants, variable references with their selector and index
// checks, operators (both operands always evaluated: `&&` and `||` do not short-circuit) and
// calls.
#include <array>

#include "script/interpreter.h"
#include "script/operators.h"
#include "script/real_to_int.h"

namespace vrun {

bool Interpreter::EvaluateNode(CodeContext& context, const RToken& node, RValue& out) {
  const CodeTree& tree = context.Tree();
  switch (node.kind) {
    case NodeKind::Constant:
      out = node.value;
      return true;
    case NodeKind::Call:
      return EvaluateCall(context, node, out);
    case NodeKind::Variable:
    // Both variable kinds first resolve to a selector, id and flat index; a failed reference stops
    // the && before ReadVariable runs.
    case NodeKind::FixedVariable: {
      VariableReference reference;
      return EvaluateReference(context, node, reference) &&
             ReadVariable(context, reference, node.position, out);
    }
    case NodeKind::Unary: {
      if (node.childCount != 1) {
        Fail(context, node.position, "Expression expected");
        return false;
      }
      // The operand is evaluated into out, and ApplyUnary then rewrites out in place.
      if (!EvaluateExpression(context, tree.Child(node, 0), out)) return false;
      const OperatorError error = ApplyUnary(static_cast<Operator>(node.argument), out);
      if (error == OperatorError::None) return true;
      // Operator errors point at the operand.
      Fail(context, tree.Node(tree.Child(node, 0)).position, OperatorErrorMessage(error));
      return false;
    }
    case NodeKind::Binary: {
      if (node.childCount != 2) {
        Fail(context, node.position, "Expression expected");
        return false;
      }
      // out takes the left operand and then the result; only the right operand needs a temporary.
      RValue right;
      // The left operand is evaluated first; if it fails, the right one is never evaluated.
      if (!EvaluateExpression(context, tree.Child(node, 0), out) ||
          !EvaluateExpression(context, tree.Child(node, 1), right)) {
        return false;
      }
      const OperatorError error = ApplyBinary(static_cast<Operator>(node.argument), out, right);
      if (error == OperatorError::None) return true;
      // Operator errors point at the right operand.
      Fail(context, tree.Node(tree.Child(node, 1)).position, OperatorErrorMessage(error));
      return false;
    }
    default:
      Fail(context, node.position, "Expression expected");
      return false;
  }
}

bool Interpreter::EvaluateReference(CodeContext& context, const RToken& node,
                                    VariableReference& out) {
  // A FixedVariable carries its selector in the node itself, so no child is evaluated and the flat
  // index stays 0.
  out.id = node.argument;
  out.flatIndex = 0;
  if (node.kind == NodeKind::FixedVariable) {
    out.selector = node.selector;
    return true;
  }
  // Child 0 of a Variable node is its selector expression and any further children are its
  // indices, so a Variable needs at least one child.
  if (node.kind != NodeKind::Variable || node.childCount == 0) {
    Fail(context, node.position, "Variable name expected.");
    return false;
  }
  const CodeTree& tree = context.Tree();
  RValue value;
  if (!EvaluateExpression(context, tree.Child(node, 0), value)) return false;
  if (value.IsString()) {
    Fail(context, node.position, "Wrong type of variable index");
    return false;
  }
  // A real selector is rounded with RoundToInt; a string selector was refused just above.
  out.selector = RoundToInt(value.real);

  std::array<std::int32_t, 2> indices{0, 0};
  // Children past the selector are indices and at most two are used: a node with 4 children uses
  // children 1 and 2 and never evaluates child 3.
  const std::uint32_t indexCount = node.childCount - 1 > 2 ? 2 : node.childCount - 1;
  for (std::uint32_t i = 0; i < indexCount; ++i) {
    if (!EvaluateExpression(context, tree.Child(node, i + 1), value)) return false;
    const ArrayIndexError error = ToArrayIndex(value, indices[i]);
    if (error != ArrayIndexError::None) {
      Fail(context, node.position, ArrayIndexErrorMessage(error));
      return false;
    }
  }
  // Two indices fold into one flat index with FlatIndex, one index is used as it is, and none
  // leaves the flat index 0.
  if (indexCount == 2) {
    out.flatIndex = FlatIndex(indices[0], indices[1]);
  } else if (indexCount == 1) {
    out.flatIndex = indices[0];
  }
  return true;
}

bool Interpreter::EvaluateCall(CodeContext& context, const RToken& node, RValue& out) {
  const CodeTree& tree = context.Tree();
  // Arguments past kMaxCallArguments are never evaluated; count clamps to the array's size.
  std::array<RValue, kMaxCallArguments> arguments;
  const std::uint32_t count =
      node.childCount > kMaxCallArguments ? kMaxCallArguments : node.childCount;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (!EvaluateExpression(context, tree.Child(node, i), arguments[i])) return false;
  }
  const std::int32_t callable = node.argument;
  // Callable indices from kScriptIndexBase up are scripts and extensions served by the hook; lower
  // ones are built-in functions.
  if (callable >= kScriptIndexBase) {
    if (!scriptCall_) {
      Fail(context, node.position, "Unknown function or script");
      return false;
    }
    RValue value;
    // The hook sees only the count evaluated arguments, not the whole fixed array.
    if (!scriptCall_(callable, context, std::span<const RValue>(arguments.data(), count), value)) {
      // The callee normally records its own error; make sure the failure has one.
      Fail(context, node.position, "Unknown function or script");
      return false;
    }
    out = std::move(value);
    return true;
  }
  // A built-in call is handed the runtime instances, which are null for instances without a
  // runtime counterpart, and it cannot fail this statement: whatever the table returns becomes the
  // value.
  BuiltinCall call;
  call.self = context.self.instance;
  call.other = context.other.instance;
  call.argumentCount = static_cast<int>(count);
  call.arguments = arguments.data();
  out = functions_.Call(callable, call);
  return true;
}

}  // namespace vrun
