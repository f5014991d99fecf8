// What the lowered form's routines share: the frame of one run (the code context, the local
// slots, the interpreter and the nesting depth the run started at) and the interpreter's
// internals they reach through FastRun.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "script/code_context.h"
#include "script/interpreter.h"
#include "script/lowered_code.h"
#include "script/variables.h"

namespace vrun {

// A `var` local of one run: absent until first written, then a variable with its arrays.
struct LocalSlot {
  bool exists = false;
  RVariable variable;
};

// One run of lowered code. As a CodeContext it is what script calls see as their caller; its
// `locals` list holds only the locals that code reaches with a computed selector and that
// have no slot.
struct FastFrame : CodeContext {
  Interpreter* interpreter = nullptr;
  const lowered::LoweredCode* form = nullptr;
  LocalSlot* slots = nullptr;
  // The interpreter's depth when the run began; a node's own depth adds to it.
  int depthBase = 0;
};

struct FastRun {
  static InstanceAccess& Instances(Interpreter& interpreter) { return interpreter.instances_; }
  static const FunctionTable& Functions(Interpreter& interpreter) { return interpreter.functions_; }
  static const ScriptCallHook& ScriptCall(Interpreter& interpreter) {
    return interpreter.scriptCall_;
  }
  static CScriptTable* DirectScriptTable(Interpreter& interpreter) {
    return interpreter.scriptTable_;
  }
  static bool UninitialisedAreZero(const Interpreter& interpreter) {
    return interpreter.uninitialisedAreZero_;
  }
  static int& Depth(Interpreter& interpreter) { return interpreter.depth_; }
  static std::string VariableName(const Interpreter& interpreter, std::int32_t id) {
    return interpreter.VariableName(id);
  }
  // The tree walker's reads and writes, for the selectors the lowered form has no path of its
  // own for.
  static bool ReadVariable(FastFrame& frame, std::int32_t selector, std::int32_t id,
                           std::int32_t flatIndex, std::int32_t position, RValue& out) {
    return frame.interpreter->ReadVariable(frame, {selector, id, flatIndex}, position, out);
  }
  static bool WriteVariable(FastFrame& frame, std::int32_t selector, std::int32_t id,
                            std::int32_t flatIndex, std::int32_t position, const RValue& value) {
    return frame.interpreter->WriteVariable(frame, {selector, id, flatIndex}, position, value);
  }
  static RValue* AcquireArguments(Interpreter& interpreter) {
    return interpreter.AcquireArguments();
  }
  static void ReleaseArguments(Interpreter& interpreter, std::size_t used) {
    interpreter.ReleaseArguments(used);
  }
};

namespace fast {

// Records the error (unless one is pending) and gives false.
bool FailAt(FastFrame& frame, std::int32_t position, std::string message);
// A read that found nothing: real 0 with the setting on, else "Unknown variable ...".
bool MissingVariable(FastFrame& frame, std::int32_t id, std::int32_t flatIndex,
                     std::int32_t position, RValue& out);

// The plain value of a local slot, or null while it is unset.
inline const RValue* LocalValue(const FastFrame& frame, std::uint32_t slot) {
  const LocalSlot& local = frame.slots[slot];
  return local.exists ? &local.variable.value : nullptr;
}

// Sets a real the way the operators do: a string the value held is dropped.
inline void SetReal(RValue& value, double real) {
  value.kind = ValueKind::Real;
  value.real = real;
  if (!value.text.Empty()) value.text = RString();
}

// An array index from its value (ToArrayIndex); false after reporting an unusable one.
bool ArrayIndexOf(FastFrame& frame, const lowered::VariableSite& site, const RValue& value,
                  std::int32_t& index);
// The selector and flat index of a variable reference, after running its selector and index
// expressions; false (error pending) when one of them is not usable.
bool EvaluateSite(FastFrame& frame, const lowered::VariableSite& site, std::int32_t& selector,
                  std::int32_t& flatIndex);
// ReadVariable and WriteVariable of the language for an evaluated site. `selector` matters
// only for Fixed and Dynamic sites.
bool ReadSite(FastFrame& frame, const lowered::VariableSite& site, std::int32_t selector,
              std::int32_t flatIndex, RValue& out);
bool WriteSite(FastFrame& frame, const lowered::VariableSite& site, std::int32_t selector,
               std::int32_t flatIndex, const RValue& value);

// An argument array for one call, given back (cleared) when the call is over.
class ArgumentBlock {
 public:
  explicit ArgumentBlock(Interpreter& interpreter)
      : interpreter_(interpreter), values_(FastRun::AcquireArguments(interpreter)) {}
  ~ArgumentBlock() { FastRun::ReleaseArguments(interpreter_, used_); }
  ArgumentBlock(const ArgumentBlock&) = delete;
  ArgumentBlock& operator=(const ArgumentBlock&) = delete;

  RValue* Values() { return values_; }
  void SetUsed(std::size_t used) { used_ = used; }

 private:
  Interpreter& interpreter_;
  RValue* values_;
  std::size_t used_ = 0;
};

}  // namespace fast
}  // namespace vrun
