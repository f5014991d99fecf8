// Statements of the lowered form other than loops, switch and with: blocks, assignments,
// calls, if, return, the plain statements and globalvar. The value of an assignment or call
// statement becomes the run result, as under the tree walker.
#include <utility>

#include "script/fast_handlers.h"
#include "script/fast_operand.h"
#include "script/globals.h"
#include "script/operators.h"
#include "script/variable_names.h"

namespace vrun::fast {

using lowered::AssignStmt;
using lowered::BlockStmt;
using lowered::CallStmt;
using lowered::FailStmt;
using lowered::GlobalVarStmt;
using lowered::IfStmt;
using lowered::OperandShape;
using lowered::ReturnStmt;

namespace {

StatementOutcome Failed() {
  return StatementOutcome::Failed;
}

// stored op= right for the operators whose real result needs no check (+, -, *); false for
// any other operator, which takes the general path.
bool ApplyRealInPlace(Operator op, double& stored, double right) {
  switch (op) {
    case Operator::Plus:
      stored += right;
      return true;
    case Operator::Minus:
      stored -= right;
      return true;
    case Operator::Multiply:
      stored *= right;
      return true;
    default:
      return false;
  }
}

// stored += value for two strings, growing the stored text where it lies. The run result is
// let go of first, since it may still hold the text from the last time round.
bool AppendInPlace(Operator op, RValue& stored, const RValue& value, RValue& result) {
  if (op != Operator::Plus || !stored.IsString() || !value.IsString()) return false;
  if (result.text.SharesWith(stored.text)) result = RValue();
  stored.text.Append(value.text.View());
  CopyValue(result, stored);
  return true;
}

// current := current op value for a compound assignment; false after reporting an operator
// error at the assignment's left side.
bool ApplyCompound(const AssignStmt& node, FastFrame& frame, RValue& current, const RValue& value) {
  const OperatorError error = ApplyBinary(node.op, current, value);
  if (error == OperatorError::None) return true;
  return FailAt(frame, node.target.position, OperatorErrorMessage(error));
}

}  // namespace

StatementOutcome ExecBlock(const Stmt& node, FastFrame& frame, RValue& result) {
  for (const Stmt* statement : static_cast<const BlockStmt&>(node).statements) {
    const StatementOutcome outcome = statement->Exec(frame, result);
    if (outcome != StatementOutcome::Normal) return outcome;
  }
  return StatementOutcome::Normal;
}

namespace {

// The value of the assignment's value expression: its real straight away when it is a pure
// node that has one.
bool EvaluateValue(const AssignStmt& assignment, FastFrame& frame, RValue& value) {
  const lowered::Expr& source = *assignment.value;
  if (source.real != nullptr && source.real(source, frame, value.real)) return true;
  return source.Eval(frame, value);
}

// The rest of an assignment once its reference and value are evaluated.
StatementOutcome FinishAssignment(const AssignStmt& assignment, FastFrame& frame,
                                  std::int32_t selector, std::int32_t flatIndex, RValue& value,
                                  RValue& result);

}  // namespace

StatementOutcome ExecAssign(const Stmt& node, FastFrame& frame, RValue& result) {
  const auto& assignment = static_cast<const AssignStmt&>(node);
  std::int32_t selector = 0;
  std::int32_t flatIndex = 0;
  ScratchValue value;
  if (!EvaluateSite(frame, assignment.target, selector, flatIndex) ||
      !EvaluateValue(assignment, frame, *value)) {
    return Failed();
  }
  return FinishAssignment(assignment, frame, selector, flatIndex, *value, result);
}

// `name = value` and `name op= value` for an instance's variable without indices, reached
// through the instance's variable list where the instance access offers it.
StatementOutcome ExecAssignInstance(const Stmt& node, FastFrame& frame, RValue& result) {
  const auto& assignment = static_cast<const AssignStmt&>(node);
  const lowered::VariableSite& site = assignment.target;
  ScratchValue value;
  if (!EvaluateValue(assignment, frame, *value)) return Failed();
  const InstanceRef instance = site.mode == lowered::SelectorMode::Other ? frame.other : frame.self;
  CVariableList* list = nullptr;
  if (instance.Valid() &&
      !(site.mode == lowered::SelectorMode::Unqualified && IsGlobalVar(site.id))) {
    list = FastRun::Instances(*frame.interpreter).VariableListOf(instance, site.id);
  }
  if (list != nullptr) {
    if (assignment.op == Operator::Assign) {
      CopyValue(*list->ElementForWrite(site.id, 0, site.cache), *value);
      MoveValue(result, *value);
      return StatementOutcome::Normal;
    }
    RVariable* variable = list->FindVariable(site.id, site.cache);
    if (variable != nullptr && variable->value.IsReal() && value->IsReal()) {
      RValue& stored = variable->value;
      if (ApplyRealInPlace(assignment.op, stored.real, value->real)) {
        CopyValue(result, stored);
        return StatementOutcome::Normal;
      }
    }
    if (variable != nullptr && AppendInPlace(assignment.op, variable->value, *value, result)) {
      return StatementOutcome::Normal;
    }
  }
  return FinishAssignment(assignment, frame, site.selector, 0, *value, result);
}

namespace {

StatementOutcome FinishAssignment(const AssignStmt& assignment, FastFrame& frame,
                                  std::int32_t selector, std::int32_t flatIndex, RValue& value,
                                  RValue& result) {
  if (assignment.op != Operator::Assign) {
    ScratchValue current;
    if (!ReadSite(frame, assignment.target, selector, flatIndex, *current)) return Failed();
    if (assignment.op == Operator::Plus && current->IsString() && value.IsString() &&
        assignment.target.id >= kFirstNonBuiltinVariableId) {
      // A string appended to a variable of the game's: the variable lets go of its text before
      // the sum is made, so that the text, held once, grows where it lies. (Built-in variables
      // may act on every write, so they take the plain way.)
      if (result.text.SharesWith(current->text)) result = RValue();
      if (!WriteSite(frame, assignment.target, selector, flatIndex, RValue())) return Failed();
      current->text.Append(value.text.View());
    } else if (!ApplyCompound(assignment, frame, *current, value)) {
      return Failed();
    }
    MoveValue(value, *current);
  }
  if (!WriteSite(frame, assignment.target, selector, flatIndex, value)) return Failed();
  MoveValue(result, value);
  return StatementOutcome::Normal;
}

}  // namespace

namespace {

// `local = value` for a local without indices.
// The value of an assignment's source: its real straight away when it is a pure node that
// has one, else as LoadInPlace gives it.
template <OperandShape Shape>
const RValue* LoadSource(const AssignStmt& assignment, FastFrame& frame, RValue& scratch) {
  if constexpr (Shape == OperandShape::Node) {
    const lowered::Expr& source = *assignment.source.node;
    if (source.real != nullptr && source.real(source, frame, scratch.real)) return &scratch;
  }
  return LoadInPlace<Shape>(assignment.source, frame, scratch);
}

template <OperandShape Shape>
StatementOutcome ExecAssignLocal(const Stmt& node, FastFrame& frame, RValue& result) {
  const auto& assignment = static_cast<const AssignStmt&>(node);
  ScratchValue scratch;
  const RValue* value = LoadSource<Shape>(assignment, frame, *scratch);
  if (value == nullptr) return Failed();
  LocalSlot& local = frame.slots[assignment.target.slot];
  local.exists = true;
  CopyValue(local.variable.value, *value);
  CopyValue(result, *value);
  return StatementOutcome::Normal;
}

// `local op= value` for a local without indices: the sum, difference and product of reals in
// place, anything else as the general assignment computes it.
template <OperandShape Shape>
StatementOutcome ExecCompoundLocal(const Stmt& node, FastFrame& frame, RValue& result) {
  const auto& assignment = static_cast<const AssignStmt&>(node);
  ScratchValue scratch;
  const RValue* value = LoadSource<Shape>(assignment, frame, *scratch);
  if (value == nullptr) return Failed();
  LocalSlot& local = frame.slots[assignment.target.slot];
  RValue& stored = local.variable.value;
  if (local.exists && stored.IsReal() && value->IsReal()) {
    if (ApplyRealInPlace(assignment.op, stored.real, value->real)) {
      CopyValue(result, stored);
      return StatementOutcome::Normal;
    }
  }
  if (local.exists && AppendInPlace(assignment.op, stored, *value, result)) {
    return StatementOutcome::Normal;
  }
  ScratchValue current;
  if (local.exists) {
    CopyValue(*current, stored);
  } else if (!MissingVariable(frame, assignment.target.id, 0, assignment.target.position,
                              *current)) {
    return Failed();
  }
  if (!ApplyCompound(assignment, frame, *current, *value)) return Failed();
  local.exists = true;
  CopyValue(stored, *current);
  MoveValue(result, *current);
  return StatementOutcome::Normal;
}

template <OperandShape Shape>
Stmt::ExecFn LocalAssignment(bool compound) {
  return compound ? &ExecCompoundLocal<Shape> : &ExecAssignLocal<Shape>;
}

}  // namespace

Stmt::ExecFn LocalAssignmentRoutine(bool compound, OperandShape source) {
  switch (source) {
    case OperandShape::Constant:
      return LocalAssignment<OperandShape::Constant>(compound);
    case OperandShape::Local:
      return LocalAssignment<OperandShape::Local>(compound);
    case OperandShape::Node:
      break;
  }
  return LocalAssignment<OperandShape::Node>(compound);
}

// `local[index] = value`: a pure index that is in range takes a direct path to the element;
// any other index goes the general way, before anything has been evaluated.
StatementOutcome ExecAssignLocalElement(const Stmt& node, FastFrame& frame, RValue& result) {
  const auto& assignment = static_cast<const AssignStmt&>(node);
  const lowered::Expr& index = *assignment.target.indices[0];
  double real = 0;
  if (index.real == nullptr || !index.real(index, frame, real)) {
    return ExecAssign(node, frame, result);
  }
  const std::int32_t flatIndex = RoundIndex(real);
  if (flatIndex < 0 || flatIndex >= kArrayIndexLimit) return ExecAssign(node, frame, result);
  ScratchValue value;
  if (!EvaluateValue(assignment, frame, *value)) return Failed();
  LocalSlot& local = frame.slots[assignment.target.slot];
  CopyValue(CVariableList::ElementForWriteRowZero(local.variable, flatIndex), *value);
  local.exists = true;
  MoveValue(result, *value);
  return StatementOutcome::Normal;
}

StatementOutcome ExecCall(const Stmt& node, FastFrame& frame, RValue& result) {
  const lowered::CallExpr& call = *static_cast<const CallStmt&>(node).call;
  return call.Eval(frame, result) ? StatementOutcome::Normal : Failed();
}

StatementOutcome ExecIf(const Stmt& node, FastFrame& frame, RValue& result) {
  const auto& statement = static_cast<const IfStmt&>(node);
  switch (statement.condition->Test(frame)) {
    case Truth::True:
      return statement.then->Exec(frame, result);
    case Truth::False:
      return statement.otherwise != nullptr ? statement.otherwise->Exec(frame, result)
                                            : StatementOutcome::Normal;
    case Truth::NotReal:
      FailAt(frame, statement.condition->position, "Expression expected");
      return Failed();
    case Truth::Failed:
      break;
  }
  return Failed();
}

StatementOutcome ExecReturn(const Stmt& node, FastFrame& frame, RValue& result) {
  const lowered::Expr* value = static_cast<const ReturnStmt&>(node).value;
  if (value != nullptr && !value->Eval(frame, result)) return Failed();
  return StatementOutcome::Exit;
}

StatementOutcome ExecExit(const Stmt& /*node*/, FastFrame& /*frame*/, RValue& /*result*/) {
  return StatementOutcome::Exit;
}

StatementOutcome ExecBreak(const Stmt& /*node*/, FastFrame& /*frame*/, RValue& /*result*/) {
  return StatementOutcome::Break;
}

StatementOutcome ExecContinue(const Stmt& /*node*/, FastFrame& /*frame*/, RValue& /*result*/) {
  return StatementOutcome::Continue;
}

StatementOutcome ExecNothing(const Stmt& /*node*/, FastFrame& /*frame*/, RValue& /*result*/) {
  return StatementOutcome::Normal;
}

StatementOutcome ExecFail(const Stmt& node, FastFrame& frame, RValue& /*result*/) {
  FailAt(frame, node.position, static_cast<const FailStmt&>(node).message);
  return Failed();
}

StatementOutcome ExecGlobalVar(const Stmt& node, FastFrame& /*frame*/, RValue& /*result*/) {
  for (const std::int32_t id : static_cast<const GlobalVarStmt&>(node).ids) {
    MarkGlobalVar(id);
    GlobalVariables().Declare(id);
  }
  return StatementOutcome::Normal;
}

}  // namespace vrun::fast
