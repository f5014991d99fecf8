// Expressions of the lowered form other than binary operators and calls: constants, variable
// reads, unary operators, and any expression used as a condition.
#include <utility>

#include "script/fast_handlers.h"
#include "script/fast_value.h"
#include "script/operators.h"

namespace vrun::fast {

using lowered::ConstantExpr;
using lowered::FailExpr;
using lowered::UnaryExpr;
using lowered::VariableExpr;

// The constant is copied into `out` on each run, so changing `out` never alters the node's stored
// value.
bool EvalConstant(const Expr& node, FastFrame& /*frame*/, RValue& out) {
  CopyValue(out, static_cast<const ConstantExpr&>(node).value);
  return true;
}

// This always gives false; FailAt records the node's message at the node's position unless an
// error is already pending.
bool EvalFail(const Expr& node, FastFrame& frame, RValue& /*out*/) {
  return FailAt(frame, node.position, static_cast<const FailExpr&>(node).message);
}

bool EvalVariable(const Expr& node, FastFrame& frame, RValue& out) {
  const auto& variable = static_cast<const VariableExpr&>(node);
  std::int32_t selector = 0;
  std::int32_t flatIndex = 0;
  // Because of &&, ReadSite runs only after EvaluateSite has filled in the selector and flat index
  // without error.
  return EvaluateSite(frame, variable.site, selector, flatIndex) &&
         ReadSite(frame, variable.site, selector, flatIndex, out);
}

// A local without indices reads its slot directly. An unset slot goes to MissingVariable with flat
// index 0, which gives either real 0 or an error.
bool EvalLocalScalar(const Expr& node, FastFrame& frame, RValue& out) {
  const auto& site = static_cast<const VariableExpr&>(node).site;
  if (const RValue* value = LocalValue(frame, site.slot)) {
    CopyValue(out, *value);
    return true;
  }
  return MissingVariable(frame, site.id, 0, site.position, out);
}

// The selector is fixed in the site and there is no index, so nothing is evaluated before the
// read.
bool EvalInstanceScalar(const Expr& node, FastFrame& frame, RValue& out) {
  const auto& site = static_cast<const VariableExpr&>(node).site;
  return ReadSite(frame, site, site.selector, 0, out);
}

bool EvalUnary(const Expr& node, FastFrame& frame, RValue& out) {
  const auto& unary = static_cast<const UnaryExpr&>(node);
  if (!unary.operand->Eval(frame, out)) return false;
  // Fast path: unary minus on a real negates in place, e.g. 3 becomes -3. Strings and every other
  // operator go through ApplyUnary.
  if (unary.op == Operator::Minus && out.IsReal()) {
    out.real = -out.real;
    return true;
  }
  const OperatorError error = ApplyUnary(unary.op, out);
  if (error == OperatorError::None) return true;
  // Operator errors point at the operand.
  return FailAt(frame, unary.operand->position, OperatorErrorMessage(error));
}

// A failed evaluation gives Failed, and a string gives NotReal so the caller can choose its own
// message. Only reals go through IsTrue.
Truth TestValue(const Expr& node, FastFrame& frame) {
  ScratchValue value;
  if (!node.Eval(frame, *value)) return Truth::Failed;
  if (value->IsString()) return Truth::NotReal;
  return IsTrue(value->real) ? Truth::True : Truth::False;
}

}  // namespace vrun::fast
