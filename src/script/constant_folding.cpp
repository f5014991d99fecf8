// The post-order tree pass. It walks with an explicit stack, so deep trees cost heap, not
// call stack.
#include "script/constant_folding.h"

#include <unordered_set>
#include <vector>

#include "script/operators.h"
#include "script/real_to_int.h"

namespace vrun {

namespace {

// Each node is visited after all of its children. So for (1+2)*3, the + first becomes the constant
// 3, and then the * sees two constants and folds to 9.
class TreePass {
 public:
  TreePass(CodeTree& tree, CompileError& error) : tree_(tree), error_(error) {}

  bool Run() {
    if (tree_.Empty()) return true;
    struct Frame {
      NodeIndex node;
      std::uint32_t nextChild;
    };
    std::vector<Frame> frames;
    frames.push_back({tree_.Root(), 0});
    while (!frames.empty()) {
      Frame& frame = frames.back();
      const RToken& node = tree_.Node(frame.node);
      if (frame.nextChild < node.childCount) {
        const NodeIndex child = tree_.Child(node, frame.nextChild++);
        frames.push_back({child, 0});  // may move `frame`; it is not used again below
        continue;
      }
      // The node index is copied before pop_back, because popping invalidates `frame`.
      const NodeIndex done = frame.node;
      frames.pop_back();
      // The first error stops the walk and leaves the tree partly folded. Compile then clears it.
      if (!Visit(done)) return false;
    }
    return true;
  }

 private:
  bool Visit(NodeIndex index) {
    RToken& node = tree_.Node(index);
    switch (node.kind) {
      case NodeKind::Var:
        // The set is never cleared per block. A `var` in one branch therefore marks later uses of
        // that name anywhere in the same code.
        for (NodeIndex declared : tree_.Children(node)) {
          declaredLocals_.insert(tree_.Node(declared).argument);
        }
        return true;
      case NodeKind::Variable:
        return VisitVariable(index);
      case NodeKind::Unary:
        return FoldUnary(index);
      case NodeKind::Binary:
        return FoldBinary(index);
      default:
        return true;
    }
  }

  bool VisitVariable(NodeIndex index) {
    RToken& node = tree_.Node(index);
    // Child 0 is always the selector expression, and any further children are indices.
    RToken& selector = tree_.Node(tree_.Child(node, 0));
    if (selector.kind != NodeKind::Constant) return true;
    // An unqualified selector (-6) on a name already declared with `var` becomes the local
    // selector (-7). This also happens when the variable is indexed.
    if (selector.value.IsReal() && selector.value.real == kUnqualifiedSelector &&
        declaredLocals_.contains(node.argument)) {
      selector.value = RValue::Real(kLocalSelector);
    }
    // Only a variable with no index becomes FixedVariable. Indexed variables keep their selector
    // child and stay Variable nodes.
    if (node.childCount != 1) return true;
    if (selector.value.IsString())
      return Fail(node.position, "Left hand side must be a real value.");
    node.selector = RoundToInt(selector.value.real);
    node.kind = NodeKind::FixedVariable;
    return true;
  }

  bool FoldUnary(NodeIndex index) {
    const RToken& node = tree_.Node(index);
    const RToken& operand = tree_.Node(tree_.Child(node, 0));
    if (operand.kind != NodeKind::Constant) return true;
    // The operator works on a copy of the operand. On an error the node is left unfolded, and the
    // error points at the operand.
    RValue value = operand.value;
    const OperatorError result = ApplyUnary(static_cast<Operator>(node.argument), value);
    if (result != OperatorError::None) return Fail(operand.position, OperatorErrorMessage(result));
    // The operand stays in the arena unreferenced. It has already been visited, so nothing reaches
    // it again.
    tree_.MakeConstant(index, std::move(value));
    return true;
  }

  bool FoldBinary(NodeIndex index) {
    const RToken& node = tree_.Node(index);
    const RToken& left = tree_.Node(tree_.Child(node, 0));
    const RToken& right = tree_.Node(tree_.Child(node, 1));
    if (left.kind != NodeKind::Constant || right.kind != NodeKind::Constant) return true;
    RValue value = left.value;
    const OperatorError result =
        ApplyBinary(static_cast<Operator>(node.argument), value, right.value);
    // A binary error is reported at the right operand's position, not at the operator's.
    if (result != OperatorError::None) return Fail(right.position, OperatorErrorMessage(result));
    tree_.MakeConstant(index, std::move(value));
    return true;
  }

  bool Fail(std::int32_t position, const char* message) {
    error_.position = position;
    error_.message = message;
    return false;
  }

  CodeTree& tree_;
  CompileError& error_;
  // Every `var` name seen so far in this compile; names used before their `var` stay
  // unqualified.
  std::unordered_set<std::int32_t> declaredLocals_;
};

}  // namespace

// Each call makes a fresh pass, so the declared locals of one compile never carry over into
// another.
bool RunTreePass(CodeTree& tree, CompileError& error) {
  return TreePass(tree, error).Run();
}

}  // namespace vrun
