// Calls in the lowered form. Arguments are evaluated left to right into an argument block of
// the interpreter; a built-in function's routine is looked up once per call site and then
// called directly; scripts and extension functions go to the interpreter's script hook. The
// interpreter's depth is set to the call's own depth while the callee runs, so code it runs
// nests below the call exactly as under the tree walker.
#include <span>
#include <utility>

#include "script/fast_handlers.h"
#include "script/fast_value.h"
#include "script/function_registry.h"
#include "script/script_table.h"

namespace vrun::fast {

using lowered::CallExpr;

namespace {

// Evaluates the call's arguments into `block`; false when one fails.
bool EvaluateArguments(const CallExpr& call, FastFrame& frame, ArgumentBlock& block) {
  RValue* values = block.Values();
  const std::size_t count = call.arguments.size();
  block.SetUsed(count);
  for (std::size_t i = 0; i < count; ++i) {
    if (!call.arguments[i]->Eval(frame, values[i])) return false;
  }
  return true;
}

// Sets the interpreter's depth to a call's depth for as long as the callee runs.
class CallDepth {
 public:
  CallDepth(FastFrame& frame, int depth)
      : depth_(FastRun::Depth(*frame.interpreter)), base_(frame.depthBase) {
    depth_ = base_ + depth;
  }
  ~CallDepth() { depth_ = base_; }
  CallDepth(const CallDepth&) = delete;
  CallDepth& operator=(const CallDepth&) = delete;

 private:
  int& depth_;
  int base_;
};

}  // namespace

bool EvalBuiltinCall(const Expr& node, FastFrame& frame, RValue& out) {
  const auto& call = static_cast<const CallExpr&>(node);
  ArgumentBlock block(*frame.interpreter);
  if (!EvaluateArguments(call, frame, block)) return false;

  const FunctionTable& table = FastRun::Functions(*frame.interpreter);
  if (call.table != &table) {
    const BuiltinFunctionEntry* entry = table.Entry(call.callable);
    call.routine = entry != nullptr ? entry->routine : nullptr;
    call.table = &table;
  }
  BuiltinCall arguments;
  arguments.self = frame.self.instance;
  arguments.other = frame.other.instance;
  arguments.argumentCount = static_cast<int>(call.arguments.size());
  arguments.arguments = block.Values();
  ScratchValue value;
  if (call.routine != nullptr) {
    const CallDepth depth(frame, node.depth);
    call.routine(arguments, *value);
  }
  MoveValue(out, *value);
  return true;
}

bool EvalScriptCall(const Expr& node, FastFrame& frame, RValue& out) {
  const auto& call = static_cast<const CallExpr&>(node);
  ArgumentBlock block(*frame.interpreter);
  if (!EvaluateArguments(call, frame, block)) return false;

  const std::span<const RValue> arguments(block.Values(), call.arguments.size());
  ScratchValue value;
  bool ok = false;
  CScriptTable* table = FastRun::DirectScriptTable(*frame.interpreter);
  if (table != nullptr && call.callable < kExtensionIndexBase) {
    const CallDepth depth(frame, node.depth);
    ok = table->CallFromCode(*frame.interpreter, call.callable - kScriptIndexBase, frame,
                             block.Values(), call.arguments.size(), *value);
  } else {
    const ScriptCallHook& hook = FastRun::ScriptCall(*frame.interpreter);
    if (!hook) return FailAt(frame, node.position, "Unknown function or script");
    const CallDepth depth(frame, node.depth);
    ok = hook(call.callable, frame, arguments, *value);
  }
  // The callee normally records its own error; make sure the failure has one.
  if (!ok) return FailAt(frame, node.position, "Unknown function or script");
  MoveValue(out, *value);
  return true;
}

}  // namespace vrun::fast
