// Binary operators of the lowered form, one routine per operator and operand shape. Two reals
// take an inline path that computes exactly what ApplyBinary computes; anything else (strings,
// a zero divisor, the rarer operators) goes to ApplyBinary itself, so results and messages are
// the language's. As in the tree walker, the left value is built in the result first, then the
// right operand is evaluated, then the operator applies.
#include "script/fast_handlers.h"
#include "script/fast_operand.h"
#include "script/fast_operator_ops.h"
#include "script/operators.h"

namespace vrun::fast {

using lowered::BinaryExpr;
using lowered::Operand;
using lowered::OperandShape;

namespace {

// Operator errors point at the right operand.
bool ApplyInGeneral(const BinaryExpr& node, FastFrame& frame, RValue& left, const RValue& right) {
  const OperatorError error = ApplyBinary(node.op, left, right);
  if (error == OperatorError::None) return true;
  return FailAt(frame, node.right.position, OperatorErrorMessage(error));
}

template <typename Op, OperandShape Left, OperandShape Right>
bool EvalBinary(const Expr& expr, FastFrame& frame, RValue& out) {
  const auto& node = static_cast<const BinaryExpr&>(expr);
  if (!LoadInto<Left>(node.left, frame, out)) return false;
  ScratchValue scratch;
  const RValue* right = LoadInPlace<Right>(node.right, frame, *scratch);
  if (right == nullptr) return false;
  if (out.IsReal() && right->IsReal()) {
    if constexpr (Op::kTruth) {
      SetReal(out, Op::Holds(out.real, right->real) ? 1.0 : 0.0);
      return true;
    } else {
      if (Op::Apply(out.real, right->real)) return true;
    }
  }
  return ApplyInGeneral(node, frame, out, *right);
}

// A comparison as a condition: the truth straight from the operands where both are reals.
template <typename Op, OperandShape Left, OperandShape Right>
Truth TestBinary(const Expr& expr, FastFrame& frame) {
  const auto& node = static_cast<const BinaryExpr&>(expr);
  ScratchValue leftScratch;
  // A left value read in place must not be changed by running the right operand's node, so
  // it is read in place only when the right one runs no code.
  constexpr bool kLeftInPlace = Right != OperandShape::Node || Left != OperandShape::Local;
  const RValue* left = nullptr;
  if constexpr (kLeftInPlace) {
    left = LoadInPlace<Left>(node.left, frame, *leftScratch);
  } else {
    left = LoadInto<Left>(node.left, frame, *leftScratch) ? &*leftScratch : nullptr;
  }
  if (left == nullptr) return Truth::Failed;
  ScratchValue rightScratch;
  const RValue* right = LoadInPlace<Right>(node.right, frame, *rightScratch);
  if (right == nullptr) return Truth::Failed;
  if (left->IsReal() && right->IsReal()) {
    return Op::Holds(left->real, right->real) ? Truth::True : Truth::False;
  }
  RValue value = *left;
  if (!ApplyInGeneral(node, frame, value, *right)) return Truth::Failed;
  if (value.IsString()) return Truth::NotReal;
  return IsTrue(value.real) ? Truth::True : Truth::False;
}

// The operand as a real without any effect: false when it is not a real without a string
// part, or would fail; the general path then answers.
template <OperandShape Shape>
bool LoadReal(const Operand& operand, FastFrame& frame, double& out) {
  if constexpr (Shape == OperandShape::Constant) {
    out = operand.constant.real;  // only real constants make a node pure
    return true;
  } else if constexpr (Shape == OperandShape::Local) {
    const RValue* value = LocalValue(frame, operand.slot);
    if (value == nullptr || !value->IsReal() || !value->text.Empty()) return false;
    out = value->real;
    return true;
  } else {
    return operand.node->real(*operand.node, frame, out);
  }
}

// The result of an operator over pure operands where both are reals and it needs no error.
template <typename Op, OperandShape Left, OperandShape Right>
bool RealBinary(const Expr& expr, FastFrame& frame, double& out) {
  const auto& node = static_cast<const BinaryExpr&>(expr);
  double left = 0;
  double right = 0;
  if (!LoadReal<Left>(node.left, frame, left) || !LoadReal<Right>(node.right, frame, right)) {
    return false;
  }
  if constexpr (Op::kTruth) {
    out = Op::Holds(left, right) ? 1.0 : 0.0;
    return true;
  } else {
    if (!Op::Apply(left, right)) return false;
    out = left;
    return true;
  }
}

// A pure node's value: its real when it has one, else (nothing having happened) the general
// evaluation.
template <typename Op, OperandShape Left, OperandShape Right>
bool EvalPureBinary(const Expr& expr, FastFrame& frame, RValue& out) {
  double real = 0;
  if (RealBinary<Op, Left, Right>(expr, frame, real)) {
    SetReal(out, real);
    return true;
  }
  return EvalBinary<Op, Left, Right>(expr, frame, out);
}

template <typename Op, OperandShape Left, OperandShape Right>
Truth TestPureBinary(const Expr& expr, FastFrame& frame) {
  double real = 0;
  if (RealBinary<Op, Left, Right>(expr, frame, real)) {
    return IsTrue(real) ? Truth::True : Truth::False;
  }
  if constexpr (Op::kTruth) {
    return TestBinary<Op, Left, Right>(expr, frame);
  } else {
    return TestValue(expr, frame);
  }
}

template <typename Op, OperandShape Left, OperandShape Right>
BinaryRoutines Routines(bool pure) {
  if constexpr (Op::kInline) {
    if (pure) {
      return {&EvalPureBinary<Op, Left, Right>, &TestPureBinary<Op, Left, Right>,
              &RealBinary<Op, Left, Right>};
    }
  }
  if constexpr (Op::kTruth) {
    return {&EvalBinary<Op, Left, Right>, &TestBinary<Op, Left, Right>, nullptr};
  } else {
    return {&EvalBinary<Op, Left, Right>, &TestValue, nullptr};
  }
}

template <typename Op, OperandShape Left>
BinaryRoutines ForRight(OperandShape right, bool pure) {
  switch (right) {
    case OperandShape::Constant:
      return Routines<Op, Left, OperandShape::Constant>(pure);
    case OperandShape::Local:
      return Routines<Op, Left, OperandShape::Local>(pure);
    case OperandShape::Node:
      break;
  }
  return Routines<Op, Left, OperandShape::Node>(pure);
}

template <typename Op>
BinaryRoutines ForShapes(OperandShape left, OperandShape right, bool pure) {
  switch (left) {
    case OperandShape::Constant:
      return ForRight<Op, OperandShape::Constant>(right, pure);
    case OperandShape::Local:
      return ForRight<Op, OperandShape::Local>(right, pure);
    case OperandShape::Node:
      break;
  }
  return ForRight<Op, OperandShape::Node>(right, pure);
}

}  // namespace

BinaryRoutines BinaryRoutinesFor(Operator op, OperandShape left, OperandShape right, bool pure) {
  switch (op) {
    case Operator::Plus:
      return ForShapes<AddOp>(left, right, pure);
    case Operator::Minus:
      return ForShapes<SubtractOp>(left, right, pure);
    case Operator::Multiply:
      return ForShapes<MultiplyOp>(left, right, pure);
    case Operator::Divide:
      return ForShapes<DivideOp>(left, right, pure);
    case Operator::IntDivide:
      return ForShapes<IntDivideOp>(left, right, pure);
    case Operator::Modulo:
      return ForShapes<ModuloOp>(left, right, pure);
    case Operator::Less:
      return ForShapes<LessOp>(left, right, pure);
    case Operator::LessEqual:
      return ForShapes<LessEqualOp>(left, right, pure);
    case Operator::Assign:  // `=` inside an expression compares
    case Operator::Equal:
      return ForShapes<EqualOp>(left, right, pure);
    case Operator::NotEqual:
      return ForShapes<NotEqualOp>(left, right, pure);
    case Operator::GreaterEqual:
      return ForShapes<GreaterEqualOp>(left, right, pure);
    case Operator::Greater:
      return ForShapes<GreaterOp>(left, right, pure);
    case Operator::And:
      return ForShapes<AndOp>(left, right, pure);
    case Operator::Or:
      return ForShapes<OrOp>(left, right, pure);
    case Operator::Xor:
      return ForShapes<XorOp>(left, right, pure);
    default:
      return ForShapes<OtherOp>(left, right, pure);
  }
}

}  // namespace vrun::fast
