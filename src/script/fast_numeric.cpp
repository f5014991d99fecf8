// Real routines of pure nodes (Expr::real) other than binary operators: constants, locals,
// elements of local arrays, script arguments, plain variables of instances and globals, and
// unary plus and minus. Each gives its value only when that value is a real without a string
// part and nothing would fail; otherwise it does nothing and returns false, and the node's
// general evaluation answers, reporting what there is to report.
#include "script/builtin_variables.h"
#include "script/fast_handlers.h"
#include "script/fast_value.h"
#include "script/globals.h"

namespace vrun::fast {

using lowered::ConstantExpr;
using lowered::SelectorMode;
using lowered::UnaryExpr;
using lowered::VariableExpr;

namespace {

bool PlainReal(const RValue* value, double& out) {
  if (value == nullptr || !value->IsReal() || !value->text.Empty()) return false;
  out = value->real;
  return true;
}

}  // namespace

bool RealConstant(const Expr& node, FastFrame& /*frame*/, double& out) {
  out = static_cast<const ConstantExpr&>(node).value.real;  // only real constants are pure
  return true;
}

bool RealLocalScalar(const Expr& node, FastFrame& frame, double& out) {
  return PlainReal(LocalValue(frame, static_cast<const VariableExpr&>(node).site.slot), out);
}

bool RealLocalElement(const Expr& node, FastFrame& frame, double& out) {
  const lowered::VariableSite& site = static_cast<const VariableExpr&>(node).site;
  std::int32_t indices[2] = {0, 0};
  for (std::uint8_t i = 0; i < site.indexCount; ++i) {
    const Expr& index = *site.indices[i];
    double real = 0;
    if (!index.real(index, frame, real)) return false;
    indices[i] = RoundIndex(real);
    if (indices[i] < 0 || indices[i] >= kArrayIndexLimit) return false;
  }
  const LocalSlot& local = frame.slots[site.slot];
  if (!local.exists) return false;
  if (site.indexCount == 1) {
    return PlainReal(CVariableList::ElementOfRowZero(local.variable, indices[0]), out);
  }
  return PlainReal(CVariableList::ElementOf(local.variable, FlatIndex(indices[0], indices[1])),
                   out);
}

bool RealScriptArgument(const Expr& node, FastFrame& /*frame*/, double& out) {
  const auto slot =
      static_cast<std::size_t>(static_cast<const VariableExpr&>(node).site.scriptArgument);
  return PlainReal(&ScriptArguments().Read(slot), out);
}

bool EvalScriptArgument(const Expr& node, FastFrame& /*frame*/, RValue& out) {
  const auto slot =
      static_cast<std::size_t>(static_cast<const VariableExpr&>(node).site.scriptArgument);
  CopyValue(out, ScriptArguments().Read(slot));
  return true;
}

bool RealInstanceScalar(const Expr& node, FastFrame& frame, double& out) {
  const lowered::VariableSite& site = static_cast<const VariableExpr&>(node).site;
  const RValue* value = nullptr;
  if (site.mode == SelectorMode::Global ||
      (site.mode == SelectorMode::Unqualified && IsGlobalVar(site.id))) {
    value = GlobalVariables().Find(site.id, 0, site.cache);
  } else {
    const InstanceRef instance = site.mode == SelectorMode::Other ? frame.other : frame.self;
    if (!instance.Valid()) return false;
    CVariableList* list = FastRun::Instances(*frame.interpreter).VariableListOf(instance, site.id);
    if (list == nullptr) return false;
    value = list->Find(site.id, 0, site.cache);
  }
  return PlainReal(value, out);
}

bool RealUnary(const Expr& node, FastFrame& frame, double& out) {
  const auto& unary = static_cast<const UnaryExpr&>(node);
  double operand = 0;
  if (!unary.operand->real(*unary.operand, frame, operand)) return false;
  out = unary.op == Operator::Minus ? -operand : operand;
  return true;
}

bool EvalUnaryRealFirst(const Expr& node, FastFrame& frame, RValue& out) {
  double real = 0;
  if (RealUnary(node, frame, real)) {
    SetReal(out, real);
    return true;
  }
  return EvalUnary(node, frame, out);
}

bool EvalLocalElementRealFirst(const Expr& node, FastFrame& frame, RValue& out) {
  double real = 0;
  if (RealLocalElement(node, frame, real)) {
    SetReal(out, real);
    return true;
  }
  return EvalVariable(node, frame, out);
}

Truth TestRealFirst(const Expr& node, FastFrame& frame) {
  double real = 0;
  if (node.real(node, frame, real)) return IsTrue(real) ? Truth::True : Truth::False;
  return TestValue(node, frame);
}

}  // namespace vrun::fast
