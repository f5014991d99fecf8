// Lowering: turns a compiled code tree into the lowered form. Each tree node becomes one node
// with the routine that runs it, chosen by what the tree says (the operator, the shapes of its
// operands, the kind of variable reference). The nesting depth the tree walker would reach at
// each node is counted as it counts it, so that a run can tell in advance whether it stays
// within the interpreter's depth bound.
#include <algorithm>
#include <string_view>

#include "script/builtin_variables.h"
#include "script/code_tree.h"
#include "script/compiled_code.h"
#include "script/fast_handlers.h"
#include "script/function_registry.h"
#include "script/lowered_code.h"
#include "script/real_to_int.h"
#include "script/token.h"
#include "script/variable_names.h"

namespace vrun {

namespace {

using namespace lowered;  // NOLINT(google-build-using-namespace): the node types of this form

// These match the interpreter's selector values. Noone (-4) needs no mode here and falls to Fixed.
constexpr std::int32_t kSelfSelector = -1;
constexpr std::int32_t kOtherSelector = -2;
constexpr std::int32_t kGlobalSelector = -5;

// Builds one LoweredCode. Lower hands it over by moving form_, so each Lowering serves a single
// call.
class Lowering {
 public:
  explicit Lowering(const CCode& code)
      : tree_(code.Tree()), form_(std::make_unique<LoweredCode>()) {}

  std::unique_ptr<LoweredCode> Lower(bool expression) {
    // The tree walker runs the root at depth 1.
    if (expression) {
      form_->rootExpression = Expression(tree_.Root(), 1);
    } else {
      form_->rootStatement = Statement(tree_.Root(), 1);
    }
    return std::move(form_);
  }

 private:
  // Keeps the deepest level that any lowered node reaches, to be set against the interpreter's
  // depth bound.
  void Reach(int depth) { form_->maxDepth = std::max(form_->maxDepth, depth); }

  // Local ids get dense slots in order of first use: the first local seen takes slot 0, and later
  // uses of the same id reuse its slot.
  std::uint32_t SlotFor(std::int32_t id) {
    const std::int32_t slot = form_->SlotOf(id);
    if (slot >= 0) return static_cast<std::uint32_t>(slot);
    form_->localIds.push_back(id);
    return static_cast<std::uint32_t>(form_->localIds.size() - 1);
  }

  template <typename T>
  T& MakeStatement(Stmt::ExecFn exec, const RToken& node) {
    T& made = form_->Make<T>();
    made.exec = exec;
    made.position = node.position;
    return made;
  }

  // Every expression starts with the general test routine and no real routine; MakePure and
  // BinaryRoutinesFor replace them.
  template <typename T>
  T& MakeExpression(Expr::EvalFn eval, const RToken& node, int depth) {
    T& made = form_->Make<T>();
    made.eval = eval;
    made.test = &fast::TestValue;
    made.position = node.position;
    made.depth = depth;
    return made;
  }

  // The position is passed separately from the node because an assignment reports an error at its
  // target.
  const Stmt* FailStatement(const RToken& node, std::int32_t position, const char* message) {
    auto& made = MakeStatement<FailStmt>(&fast::ExecFail, node);
    made.position = position;
    made.message = message;
    return &made;
  }

  const Expr* FailExpression(const RToken& node, int depth, const char* message) {
    auto& made = MakeExpression<FailExpr>(&fast::EvalFail, node, depth);
    made.message = message;
    return &made;
  }

  // Constant selectors map to a mode. Any other value, object indices and instance ids included,
  // becomes Fixed and keeps the selector for the run. Only locals get a slot.
  void SetSelector(VariableSite& site, std::int32_t selector) {
    site.selector = selector;
    switch (selector) {
      case kLocalSelector:
        site.mode = SelectorMode::Local;
        site.slot = SlotFor(site.id);
        break;
      case kUnqualifiedSelector:
        site.mode = SelectorMode::Unqualified;
        break;
      case kGlobalSelector:
        site.mode = SelectorMode::Global;
        break;
      case kSelfSelector:
        site.mode = SelectorMode::Self;
        break;
      case kOtherSelector:
        site.mode = SelectorMode::Other;
        break;
      default:
        site.mode = SelectorMode::Fixed;
        break;
    }
  }

  // A variable reference evaluated at `depth`; its selector and index expressions run one
  // level deeper. False when the node is no variable reference.
  bool Site(const RToken& node, int depth, VariableSite& site) {
    site.id = node.argument;
    site.position = node.position;
    // Built-in ids below kFirstNonBuiltinVariableId are looked up to mark global built-ins and
    // script argument variables.
    if (site.id >= 0 && site.id < kFirstNonBuiltinVariableId) {
      const BuiltinVariable* entry = BuiltinVariables().Entry(site.id);
      site.globalBuiltin = entry != nullptr && entry->scope == BuiltinScope::Global;
      if (site.globalBuiltin) site.scriptArgument = ScriptArgumentOf(*entry);
    }
    // A FixedVariable already carries its selector, so no selector expression is lowered and its
    // indices are not read here.
    if (node.kind == NodeKind::FixedVariable) {
      SetSelector(site, node.selector);
      return true;
    }
    // A Variable node holds its selector as child 0 and its indices after it.
    if (node.kind != NodeKind::Variable || node.childCount == 0) return false;
    // The tree walker evaluates the selector even when it is a constant.
    Reach(depth + 1);
    const NodeIndex selector = tree_.Child(node, 0);
    const RToken& selectorNode = tree_.Node(selector);
    // A real constant selector is rounded the way the interpreter rounds it; a string constant
    // takes the dynamic path.
    if (selectorNode.kind == NodeKind::Constant && selectorNode.value.IsReal()) {
      SetSelector(site, RoundToInt(selectorNode.value.real));
    } else {
      site.mode = SelectorMode::Dynamic;
      site.selectorExpr = Expression(selector, depth + 1);
    }
    // At most two index expressions are kept. For example, five children give one selector and
    // indexCount min(4, 2) = 2.
    site.indexCount = static_cast<std::uint8_t>(std::min<std::uint32_t>(node.childCount - 1, 2));
    for (std::uint8_t i = 0; i < site.indexCount; ++i) {
      site.indices[i] = Expression(tree_.Child(node, i + 1u), depth + 1);
    }
    return true;
  }

  const Expr* Variable(const RToken& node, int depth) {
    VariableSite site;
    if (!Site(node, depth, site)) return FailExpression(node, depth, "Variable name expected.");
    auto& made = MakeExpression<VariableExpr>(&fast::EvalVariable, node, depth);
    made.site = site;
    // The fast paths are tried in order: a local scalar, then a scalar with a constant selector,
    // where argument variables read the script arguments directly, then a local element whose
    // indices are all pure. Everything else keeps EvalVariable.
    if (site.indexCount == 0 && site.mode == SelectorMode::Local) {
      made.eval = &fast::EvalLocalScalar;
      MakePure(made, &fast::RealLocalScalar);
    } else if (site.indexCount == 0 && site.mode != SelectorMode::Dynamic) {
      made.eval = &fast::EvalInstanceScalar;
      if (site.scriptArgument >= 0 && site.scriptArgument < VariableSite::kArgumentArray &&
          NamesAnInstance(site.mode)) {
        made.eval = &fast::EvalScriptArgument;
        MakePure(made, &fast::RealScriptArgument);
      } else if (!site.globalBuiltin &&
                 (NamesAnInstance(site.mode) || site.mode == SelectorMode::Global)) {
        MakePure(made, &fast::RealInstanceScalar);
      }
    } else if (site.mode == SelectorMode::Local &&
               std::all_of(site.indices.begin(), site.indices.begin() + site.indexCount,
                           [](const Expr* index) { return index->real != nullptr; })) {
      made.eval = &fast::EvalLocalElementRealFirst;
      MakePure(made, &fast::RealLocalElement);
    }
    return &made;
  }

  // Which script argument a built-in variable reads and writes, or -1.
  static std::int8_t ScriptArgumentOf(const BuiltinVariable& entry) {
    constexpr std::string_view kPrefix = "argument";
    if (entry.name.rfind(kPrefix, 0) != 0) return -1;
    const std::string_view digits = std::string_view(entry.name).substr(kPrefix.size());
    if (digits.empty()) {
      return entry.indexing == BuiltinIndexing::Clamped && entry.arrayLength == kScriptArgumentCount
                 ? VariableSite::kArgumentArray
                 : std::int8_t{-1};
    }
    if (digits.size() > 2 || entry.indexing != BuiltinIndexing::None) return -1;
    int number = 0;
    for (const char digit : digits) {
      if (digit < '0' || digit > '9') return -1;
      number = number * 10 + (digit - '0');
    }
    // Numbers at or above kScriptArgumentCount are rejected, as are two digits with a leading
    // zero.
    if (number >= kScriptArgumentCount || (digits.size() == 2 && digits[0] == '0')) return -1;
    return static_cast<std::int8_t>(number);
  }

  // Gives the node its real routine together with the test routine that uses it.
  static void MakePure(Expr& node, Expr::RealFn real) {
    node.real = real;
    node.test = &fast::TestRealFirst;
  }

  // Selectors that always name an existing instance while code runs.
  static bool NamesAnInstance(SelectorMode mode) {
    return mode == SelectorMode::Unqualified || mode == SelectorMode::Self ||
           mode == SelectorMode::Other;
  }

  // A constant is pure only when it is real with empty text, a local operand is always pure, and a
  // node is pure when it has a real routine.
  static bool IsPure(const Operand& operand) {
    switch (operand.shape) {
      case OperandShape::Constant:
        return operand.constant.IsReal() && operand.constant.text.Empty();
      case OperandShape::Local:
        return true;
      case OperandShape::Node:
        break;
    }
    return operand.node->real != nullptr;
  }

  // Constants and scalar locals stay inline with no node of their own, but they are still counted
  // at `depth`, where the walker evaluates them.
  Operand MakeOperand(NodeIndex index, int depth) {
    const RToken& node = tree_.Node(index);
    Operand operand;
    operand.position = node.position;
    if (node.kind == NodeKind::Constant) {
      Reach(depth);
      operand.shape = OperandShape::Constant;
      operand.constant = node.value;
    } else if (node.kind == NodeKind::FixedVariable && node.selector == kLocalSelector) {
      Reach(depth);
      operand.shape = OperandShape::Local;
      operand.slot = SlotFor(node.argument);
      operand.id = node.argument;
    } else {
      operand.node = Expression(index, depth);
    }
    return operand;
  }

  const CallExpr* Call(const RToken& node, int depth) {
    // Callable indices from kScriptIndexBase up are scripts; lower ones are built-in functions.
    const bool script = node.argument >= kScriptIndexBase;
    auto& made = MakeExpression<CallExpr>(script ? &fast::EvalScriptCall : &fast::EvalBuiltinCall,
                                          node, depth);
    made.callable = node.argument;
    // Children beyond kMaxCallArguments are not lowered and add no depth.
    const std::uint32_t count =
        std::min<std::uint32_t>(node.childCount, static_cast<std::uint32_t>(kMaxCallArguments));
    for (std::uint32_t i = 0; i < count; ++i) {
      made.arguments.push_back(Expression(tree_.Child(node, i), depth + 1));
    }
    return &made;
  }

  // Makes one node per tree node at `depth`, with its operands at depth + 1. Unknown kinds and
  // wrong child counts become fail nodes that report when run.
  const Expr* Expression(NodeIndex index, int depth) {
    Reach(depth);
    const RToken& node = tree_.Node(index);
    switch (node.kind) {
      case NodeKind::Constant: {
        auto& made = MakeExpression<ConstantExpr>(&fast::EvalConstant, node, depth);
        made.value = node.value;
        if (made.value.IsReal() && made.value.text.Empty()) MakePure(made, &fast::RealConstant);
        return &made;
      }
      case NodeKind::Call:
        return Call(node, depth);
      case NodeKind::Variable:
      case NodeKind::FixedVariable:
        return Variable(node, depth);
      case NodeKind::Unary: {
        if (node.childCount != 1) return FailExpression(node, depth, "Expression expected");
        auto& made = MakeExpression<UnaryExpr>(&fast::EvalUnary, node, depth);
        made.op = static_cast<Operator>(node.argument);
        made.operand = Expression(tree_.Child(node, 0), depth + 1);
        // Only unary plus and minus over a pure operand become pure; every other unary operator
        // keeps the general path.
        if ((made.op == Operator::Minus || made.op == Operator::Plus) &&
            made.operand->real != nullptr) {
          made.eval = &fast::EvalUnaryRealFirst;
          MakePure(made, &fast::RealUnary);
        }
        return &made;
      }
      case NodeKind::Binary: {
        if (node.childCount != 2) return FailExpression(node, depth, "Expression expected");
        // eval stays null until BinaryRoutinesFor picks it from the operator, the operand shapes
        // and their purity.
        auto& made = MakeExpression<BinaryExpr>(nullptr, node, depth);
        made.op = static_cast<Operator>(node.argument);
        made.left = MakeOperand(tree_.Child(node, 0), depth + 1);
        made.right = MakeOperand(tree_.Child(node, 1), depth + 1);
        const fast::BinaryRoutines routines = fast::BinaryRoutinesFor(
            made.op, made.left.shape, made.right.shape, IsPure(made.left) && IsPure(made.right));
        made.eval = routines.eval;
        made.test = routines.test;
        made.real = routines.real;
        return &made;
      }
      default:
        return FailExpression(node, depth, "Expression expected");
    }
  }

  // Child 0 is the target and child 1 the value. The target's selector and indices are lowered
  // from the assignment's own depth.
  const Stmt* Assignment(const RToken& node, int depth) {
    if (node.childCount != 2) return FailStatement(node, node.position, "Statement expected.");
    const RToken& target = tree_.Node(tree_.Child(node, 0));
    VariableSite site;
    if (!Site(target, depth, site)) {
      return FailStatement(node, target.position, "Variable name expected.");
    }
    auto& made = MakeStatement<AssignStmt>(&fast::ExecAssign, node);
    made.target = site;
    made.op = CompoundOperator(node.argument);
    // A scalar local target takes its source as an operand, so a constant or local source needs no
    // node. The routine depends on whether the assignment is compound.
    if (made.target.mode == SelectorMode::Local && made.target.indexCount == 0) {
      made.source = MakeOperand(tree_.Child(node, 1), depth + 1);
      made.exec = fast::LocalAssignmentRoutine(made.op != Operator::Assign, made.source.shape);
    } else {
      made.value = Expression(tree_.Child(node, 1), depth + 1);
      // A plain assignment to a one-index local element, and a scalar assignment to self, other or
      // an unqualified name that is no global built-in, get their own routines; all others keep
      // ExecAssign.
      if (made.target.mode == SelectorMode::Local && made.target.indexCount == 1 &&
          made.op == Operator::Assign) {
        made.exec = &fast::ExecAssignLocalElement;
      } else if (NamesAnInstance(made.target.mode) && made.target.indexCount == 0 &&
                 !made.target.globalBuiltin) {
        made.exec = &fast::ExecAssignInstance;
      }
    }
    return &made;
  }

  // Gives a for loop the counted routine when its condition compares a local with a plain
  // real constant or a local and its step adds a plain real constant to that local.
  static void MakeCounted(CountedForStmt& loop) {
    // The step must be a `+=` of a pure real constant to a scalar local, and the condition must
    // have that same local on its left. For `for (i = 0; i < 10; i += 1)` the counter is i's slot
    // and the increment is 1. A step written `i = i + 1` is a plain assignment and keeps ExecFor.
    const auto* step = dynamic_cast<const AssignStmt*>(loop.step);
    const auto* condition = dynamic_cast<const BinaryExpr*>(loop.condition);
    if (step == nullptr || condition == nullptr) return;
    const VariableSite& target = step->target;
    if (target.mode != SelectorMode::Local || target.indexCount != 0 ||
        step->op != Operator::Plus || step->source.shape != OperandShape::Constant ||
        !IsPure(step->source)) {
      return;
    }
    if (condition->left.shape != OperandShape::Local || condition->left.slot != target.slot) {
      return;
    }
    const Operand& limit = condition->right;
    if (limit.shape == OperandShape::Node || !IsPure(limit)) return;
    const Stmt::ExecFn routine = fast::CountedForRoutine(condition->op, limit.shape);
    // A comparison that has no counted routine leaves ExecFor in place.
    if (routine == nullptr) return;
    loop.exec = routine;
    loop.counter = target.slot;
    loop.increment = step->source.constant.real;
  }

  // Child 0 is the switched value. The rest is a flat, ordered list of case labels, default
  // markers and the statements between them.
  const Stmt* Switch(const RToken& node, int depth) {
    if (node.childCount == 0) return FailStatement(node, node.position, "Statement expected.");
    auto& made = MakeStatement<SwitchStmt>(&fast::ExecSwitch, node);
    made.value = Expression(tree_.Child(node, 0), depth + 1);
    for (std::uint32_t i = 1; i < node.childCount; ++i) {
      const NodeIndex child = tree_.Child(node, i);
      const RToken& entryNode = tree_.Node(child);
      SwitchStmt::Entry entry;
      if (entryNode.kind == NodeKind::Case) {
        // A label is searched, never run: its expression is one level below the switch.
        entry.kind = SwitchStmt::EntryKind::Case;
        entry.position = entryNode.position;
        if (entryNode.childCount > 0)
          entry.label = Expression(tree_.Child(entryNode, 0), depth + 1);
      } else if (entryNode.kind == NodeKind::Default) {
        entry.kind = SwitchStmt::EntryKind::Default;
      } else {
        entry.statement = Statement(child, depth + 1);
      }
      made.entries.push_back(entry);
    }
    return &made;
  }

  // False for a node with fewer children than its kind needs (no parsed tree has one).
  bool HasChildren(const RToken& node, std::uint32_t count) const {
    return node.childCount >= count;
  }

  const Stmt* Statement(NodeIndex index, int depth) {
    Reach(depth);
    const RToken& node = tree_.Node(index);
    const auto child = [&](std::uint32_t i) { return tree_.Child(node, i); };
    switch (node.kind) {
      // Local declarations do nothing when run.
      case NodeKind::EmptyProgram:
      case NodeKind::Var:
        return &MakeStatement<PlainStmt>(&fast::ExecNothing, node);
      case NodeKind::Block: {
        // A block of one statement ends as that statement ends.
        if (node.childCount == 1) return Statement(child(0), depth + 1);
        auto& made = MakeStatement<BlockStmt>(&fast::ExecBlock, node);
        for (std::uint32_t i = 0; i < node.childCount; ++i) {
          made.statements.push_back(Statement(child(i), depth + 1));
        }
        return &made;
      }
      case NodeKind::Assignment:
        return Assignment(node, depth);
      case NodeKind::Call: {
        auto& made = MakeStatement<CallStmt>(&fast::ExecCall, node);
        made.call = Call(node, depth);
        return &made;
      }
      case NodeKind::If: {
        // A node missing children breaks out of the switch to the general failure at the end.
        if (!HasChildren(node, 2)) break;
        auto& made = MakeStatement<IfStmt>(&fast::ExecIf, node);
        made.condition = Expression(child(0), depth + 1);
        made.then = Statement(child(1), depth + 1);
        if (node.childCount > 2) made.otherwise = Statement(child(2), depth + 1);
        return &made;
      }
      case NodeKind::While:
      case NodeKind::DoUntil: {
        if (!HasChildren(node, 2)) break;
        const bool isWhile = node.kind == NodeKind::While;
        auto& made = MakeStatement<LoopStmt>(isWhile ? &fast::ExecWhile : &fast::ExecDoUntil, node);
        // A do-until node holds its body first and its condition second.
        made.condition = Expression(child(isWhile ? 0 : 1), depth + 1);
        made.body = Statement(child(isWhile ? 1 : 0), depth + 1);
        return &made;
      }
      case NodeKind::For: {
        if (!HasChildren(node, 4)) break;
        // Starts as the general for loop; MakeCounted may swap in a counted routine.
        auto& made = MakeStatement<CountedForStmt>(&fast::ExecFor, node);
        made.initial = Statement(child(0), depth + 1);
        made.condition = Expression(child(1), depth + 1);
        made.step = Statement(child(2), depth + 1);
        made.body = Statement(child(3), depth + 1);
        MakeCounted(made);
        return &made;
      }
      case NodeKind::Repeat: {
        if (!HasChildren(node, 2)) break;
        auto& made = MakeStatement<RepeatStmt>(&fast::ExecRepeat, node);
        made.count = Expression(child(0), depth + 1);
        made.body = Statement(child(1), depth + 1);
        return &made;
      }
      case NodeKind::With: {
        if (!HasChildren(node, 2)) break;
        auto& made = MakeStatement<WithStmt>(&fast::ExecWith, node);
        made.target = Expression(child(0), depth + 1);
        made.body = Statement(child(1), depth + 1);
        return &made;
      }
      case NodeKind::Return: {
        auto& made = MakeStatement<ReturnStmt>(&fast::ExecReturn, node);
        if (node.childCount > 0) made.value = Expression(child(0), depth + 1);
        return &made;
      }
      case NodeKind::Exit:
        return &MakeStatement<PlainStmt>(&fast::ExecExit, node);
      case NodeKind::Break:
        return &MakeStatement<PlainStmt>(&fast::ExecBreak, node);
      case NodeKind::Continue:
        return &MakeStatement<PlainStmt>(&fast::ExecContinue, node);
      case NodeKind::Switch:
        return Switch(node, depth);
      case NodeKind::Case:
        // A case or default outside a switch becomes a failure when run, not an error while
        // lowering.
        return FailStatement(node, node.position,
                             "Case statement only allowed inside switch statement.");
      case NodeKind::Default:
        return FailStatement(node, node.position,
                             "Default statement only allowed inside switch statement.");
      case NodeKind::GlobalVar: {
        auto& made = MakeStatement<GlobalVarStmt>(&fast::ExecGlobalVar, node);
        for (std::uint32_t i = 0; i < node.childCount; ++i) {
          // Only the variable ids of the declared names are kept.
          made.ids.push_back(tree_.Node(child(i)).argument);
        }
        return &made;
      }
      default:
        break;
    }
    return FailStatement(node, node.position, "Statement expected.");
  }

  const CodeTree& tree_;
  std::unique_ptr<lowered::LoweredCode> form_;
};

}  // namespace

// Returns null for uncompiled code and for constant expressions. Code of the Expression kind
// lowers its root as an expression, and every other kind lowers it as a statement.
std::unique_ptr<lowered::LoweredCode> LowerCode(const CCode& code) {
  if (!code.IsCompiled() || code.Kind() == CodeKind::ConstantExpression) return nullptr;
  return Lowering(code).Lower(code.Kind() == CodeKind::Expression);
}

}  // namespace vrun
