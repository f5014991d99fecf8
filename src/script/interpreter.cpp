// The interpreter's entry points: running a piece of code, the pending error, and the depth
// guard every nested statement and expression passes through.
#include "script/interpreter.h"

#include <utility>

#include "script/lowered_code.h"
#include "script/runtime_errors.h"

namespace vrun {

namespace {

class DepthGuard {
 public:
  DepthGuard(int& depth, int limit) : depth_(depth), limit_(limit) { ++depth_; }
  ~DepthGuard() { --depth_; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
  bool TooDeep() const { return depth_ > limit_; }

 private:
  int& depth_;
  int limit_;
};

}  // namespace

Interpreter::Interpreter(InstanceAccess& instances, const FunctionTable& functions)
    : instances_(instances), functions_(functions) {}

StatementOutcome Interpreter::Fail(const CodeContext& context, std::int32_t position,
                                   std::string message) {
  if (!pending_.pending) {
    pending_.pending = true;
    pending_.code = context.code;
    pending_.position = position;
    pending_.message = std::move(message);
  }
  return StatementOutcome::Failed;
}

bool Interpreter::RunCode(InstanceRef self, InstanceRef other, const CCode& code, RValue& result) {
  ClearPending();
  // The usual case first: a compiled, non-constant, non-empty code run in its lowered form.
  if (form_ == ExecutionForm::Lowered && code.IsCompiled() &&
      code.Kind() != CodeKind::ConstantExpression && self.Valid() && other.Valid()) {
    const lowered::LoweredCode* form = code.Lowered();
    if (form != nullptr && depth_ + form->maxDepth <= maxDepth_ &&
        !(code.Kind() == CodeKind::Program &&
          code.Tree().Node(code.Root()).kind == NodeKind::EmptyProgram)) {
      return RunLowered(self, other, code, *form, result);
    }
  }
  CodeContext context;
  context.self = self;
  context.other = other;
  context.code = &code;
  if (!code.IsCompiled()) {
    Fail(context, 0, "Internal Error: Executing non-compiled code.");
    return false;
  }
  if (code.Kind() == CodeKind::ConstantExpression) {
    result = code.ConstantValue();
    return true;
  }
  if (!self.Valid() || !other.Valid()) {
    Fail(context, 0, "Internal Error: Executing code for nil instance.");
    return false;
  }
  if (code.Kind() == CodeKind::Program &&
      code.Tree().Node(code.Root()).kind == NodeKind::EmptyProgram) {
    return true;
  }
  if (form_ == ExecutionForm::Lowered) {
    // The lowered form checks no depth as it runs: it runs only codes whose deepest node stays
    // within the bound from here; deeper ones take the tree walker, which fails at the same
    // node the same way.
    const lowered::LoweredCode* form = code.Lowered();
    if (form != nullptr && depth_ + form->maxDepth <= maxDepth_) {
      return RunLowered(self, other, code, *form, result);
    }
  }
  if (code.Kind() == CodeKind::Expression) return EvaluateExpression(context, code.Root(), result);
  // Exit, break and continue at the top level simply end the run.
  return ExecuteStatement(context, code.Root(), result) != StatementOutcome::Failed;
}

bool Interpreter::ExecuteCode(InstanceRef self, InstanceRef other, const CCode& code,
                              RValue& result) {
  if (RunCode(self, other, code, result)) return true;
  if (pending_.pending) ReportRuntimeError(pending_.Format(), false);
  ClearPending();
  return false;
}

bool Interpreter::EvaluateCode(InstanceRef self, InstanceRef other, const CCode& code,
                               RValue& result) {
  if (RunCode(self, other, code, result)) return true;
  result = RValue::String("ERROR");
  return false;
}

bool Interpreter::EvaluateExpression(CodeContext& context, NodeIndex node, RValue& out) {
  const DepthGuard guard(depth_, maxDepth_);
  const RToken& token = context.Tree().Node(node);
  if (guard.TooDeep()) {
    Fail(context, token.position, kRunTooDeepMessage);
    return false;
  }
  return EvaluateNode(context, token, out);
}

StatementOutcome Interpreter::ExecuteStatement(CodeContext& context, NodeIndex node,
                                               RValue& result) {
  const DepthGuard guard(depth_, maxDepth_);
  const RToken& token = context.Tree().Node(node);
  if (guard.TooDeep()) return Fail(context, token.position, kRunTooDeepMessage);
  return ExecuteNode(context, token, result);
}

}  // namespace vrun
