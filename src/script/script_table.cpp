// The script table, compiling scripts and calling them.
#include "script/script_table.h"

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <utility>

#include "script/builtin_variables.h"
#include "script/code_context.h"
#include "script/fast_value.h"
#include "script/function_registry.h"
#include "script/interpreter.h"
#include "script/parser.h"
#include "script/runtime_errors.h"

namespace vrun {

namespace {

// The count is raised before TooDeep is checked. So a call at depth kMaxScriptCallDepth runs and
// the next one nested in it does not. The destructor lowers the count on every return path.
class CallDepthGuard {
 public:
  explicit CallDepthGuard(int& depth) : depth_(depth) { ++depth_; }
  ~CallDepthGuard() { --depth_; }
  CallDepthGuard(const CallDepthGuard&) = delete;
  CallDepthGuard& operator=(const CallDepthGuard&) = delete;
  bool TooDeep() const { return depth_ > kMaxScriptCallDepth; }

 private:
  int& depth_;
};

using fast::CopyValue;
using fast::MoveValue;

// The script arguments below the bound, copied at the start of a call and put back at its end.
class SavedArguments {
 public:
  // Only the first count_ elements of the union storage are constructed, with placement new. The
  // destructor destroys exactly those.
  explicit SavedArguments(const ScriptArgumentArray& live) : count_(live.Bound()) {
    for (std::size_t i = 0; i < count_; ++i)
      new (&values_[i]) RValue(live.Read(i));
  }
  ~SavedArguments() { std::destroy_n(values_, count_); }
  SavedArguments(const SavedArguments&) = delete;
  SavedArguments& operator=(const SavedArguments&) = delete;

  // Puts the saved arguments back and the real 0 into every other one the call set.
  void Restore(ScriptArgumentArray& live) {
    RValue* values = live.Data();
    for (std::size_t i = 0; i < count_; ++i)
      MoveValue(values[i], values_[i]);
    live.ResetFrom(count_);
    live.SetBound(count_);
  }

 private:
  std::size_t count_;
  // The union leaves all kCount values unconstructed, so a call pays only for the arguments below
  // the bound.
  union {
    RValue values_[ScriptArgumentArray::kCount];
  };
};

// Replaces whatever is pending with `message`, which carries no code position of its own.
void SetPendingMessage(Interpreter& interpreter, std::string message) {
  // Any pending error is cleared first, so the new message replaces it instead of joining it. The
  // empty CodeContext and position 0 give the message no code location.
  interpreter.ClearPending();
  CodeContext noCode;
  interpreter.Fail(noCode, 0, std::move(message));
}

}  // namespace

void CScriptTable::Clear() {
  slots_.clear();
  firstIndexByName_.clear();
}

// A negative index is ignored. An index past the end grows the table with absent slots. The slot
// loses its compiled code, so it has none until the next CompileAll.
void CScriptTable::Set(int index, std::string_view name, std::string_view text, bool present) {
  if (index < 0) return;
  const auto position = static_cast<std::size_t>(index);
  if (position >= slots_.size()) slots_.resize(position + 1);
  Slot& slot = slots_[position];
  slot.present = present;
  // An absent slot keeps no name, so it never appears in the name index.
  slot.name = present ? std::string(name) : std::string();
  slot.text = present ? std::string(text) : std::string();
  slot.code.reset();
  RebuildNameIndex();
}

int CScriptTable::Add(std::string_view name, std::string_view text) {
  const int index = Count();
  Set(index, name, text);
  return index;
}

// The whole index is rebuilt on each Set. emplace keeps an existing entry, so for a duplicate name
// the lowest index is the one Find returns.
void CScriptTable::RebuildNameIndex() {
  firstIndexByName_.clear();
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].present) firstIndexByName_.emplace(slots_[i].name, static_cast<int>(i));
  }
}

bool CScriptTable::Exists(int index) const {
  return index >= 0 && index < Count() && slots_[static_cast<std::size_t>(index)].present;
}

std::string_view CScriptTable::Name(int index) const {
  if (!Exists(index)) return kUndefinedScriptName;
  return slots_[static_cast<std::size_t>(index)].name;
}

int CScriptTable::Find(std::string_view name) const {
  const auto found = firstIndexByName_.find(std::string(name));
  return found == firstIndexByName_.end() ? -1 : found->second;
}

// Returns nullptr both for an absent slot and for a present one not yet compiled.
const CCode* CScriptTable::Code(int index) const {
  if (!Exists(index)) return nullptr;
  return slots_[static_cast<std::size_t>(index)].code.get();
}

// Compiles in index order and stops at the first failure with a fatal report. Slots before the
// failing one keep their new code. The failing slot and the later ones keep whatever code they
// had.
bool CScriptTable::CompileAll(TokenNameResolver& names, CallableArgumentCounts& counts) {
  for (Slot& slot : slots_) {
    if (!slot.present) continue;
    auto code = std::make_unique<CCode>(slot.text, false);
    CompileError error;
    if (!code->Compile(names, counts, error)) {
      ReportRuntimeError(
          "COMPILATION ERROR in Script: " + slot.name + "\r" + code->FormatError(error), true);
      return false;
    }
    slot.code = std::move(code);
  }
  return true;
}

namespace {

enum class ScriptRunOutcome : std::uint8_t { Done, Failed, TooDeep };

// A run of `code` as a script: the nesting bound, the arguments set for the run and restored
// after it. A failing run leaves the code's own error pending.
ScriptRunOutcome RunAsScript(Interpreter& interpreter, const CCode* code, InstanceRef self,
                             InstanceRef other, const RValue* arguments, std::size_t count,
                             RValue& result) {
  // Scripts and extension functions nest into each other, so they share one bound.
  static int callDepth = 0;
  const CallDepthGuard depth(callDepth);
  if (depth.TooDeep()) {
    SetPendingMessage(interpreter, kScriptCallsTooDeepMessage);
    return ScriptRunOutcome::TooDeep;
  }

  // Only the arguments below the bound can differ from the real 0, so only they are saved;
  // the rest are the real 0 again after the call.
  ScriptArgumentArray& live = ScriptArguments();
  // Trim runs before SavedArguments reads the bound, so the save covers the trimmed range.
  live.Trim();
  SavedArguments saved(live);
  // Arguments beyond the array's kCount slots are dropped.
  const std::size_t given = std::min(count, ScriptArgumentArray::kCount);
  RValue* values = live.Data();
  for (std::size_t i = 0; i < given; ++i)
    CopyValue(values[i], arguments[i]);
  // Every slot from `given` up is reset. Raising the bound covers the slots this call wrote, so
  // Restore puts the real 0 back into them.
  live.ResetFrom(given);
  if (live.Bound() < given) live.SetBound(given);

  // The result starts as the real 0 before the run.
  result.kind = ValueKind::Real;
  result.real = 0.0;
  if (!result.text.Empty()) result.text = RString();
  bool ok = false;
  if (code == nullptr) {
    // A script whose code was never compiled (a constant's value text runs before the scripts
    // are compiled) cannot run.
    SetPendingMessage(interpreter, "Internal Error: Executing non-compiled code.");
  } else {
    ok = interpreter.RunCode(self, other, *code, result);
  }
  // The arguments are restored on both paths, after the run, so the caller sees its own arguments
  // again.
  saved.Restore(live);
  return ok ? ScriptRunOutcome::Done : ScriptRunOutcome::Failed;
}

// The outcome as a call's answer; a failed run's error becomes `kind` + `name` + ":" CR + it.
bool FinishScriptRun(Interpreter& interpreter, ScriptRunOutcome outcome, std::string_view kind,
                     std::string_view name) {
  // TooDeep keeps its own message unwrapped. Only Failed wraps the inner error.
  if (outcome == ScriptRunOutcome::Done) return true;
  if (outcome == ScriptRunOutcome::Failed) {
    // The inner text is copied before SetPendingMessage clears the pending error. Example: kind
    // "In script ", name "scr_a" and inner text E give "In script scr_a:" + CR + E. Each nested
    // failing script adds one more such line.
    const std::string inner = interpreter.Pending().pending ? interpreter.Pending().Format() : "";
    std::string message(kind);
    message.append(name).append(":\r").append(inner);
    SetPendingMessage(interpreter, std::move(message));
  }
  return false;
}

constexpr std::string_view kInScript = "In script ";

}  // namespace

bool CScriptTable::Call(Interpreter& interpreter, int index, InstanceRef self, InstanceRef other,
                        std::span<const RValue> arguments, RValue& result) {
  // An absent index returns false without setting any pending error.
  if (!Exists(index)) return false;
  const Slot& slot = slots_[static_cast<std::size_t>(index)];
  const ScriptRunOutcome outcome = RunAsScript(interpreter, slot.code.get(), self, other,
                                               arguments.data(), arguments.size(), result);
  return FinishScriptRun(interpreter, outcome, kInScript, slot.name);
}

// Same as Call, but self and other come from the calling code's context.
bool CScriptTable::CallFromCode(Interpreter& interpreter, int index, const CodeContext& caller,
                                const RValue* arguments, std::size_t count, RValue& result) {
  if (!Exists(index)) return false;
  const Slot& slot = slots_[static_cast<std::size_t>(index)];
  const ScriptRunOutcome outcome = RunAsScript(interpreter, slot.code.get(), caller.self,
                                               caller.other, arguments, count, result);
  return FinishScriptRun(interpreter, outcome, kInScript, slot.name);
}

// A null `code` fails with the internal error message, wrapped with `kind` and `name`.
bool CallCodeAsScript(Interpreter& interpreter, const CCode* code, std::string_view kind,
                      std::string_view name, InstanceRef self, InstanceRef other,
                      std::span<const RValue> arguments, RValue& result) {
  const ScriptRunOutcome outcome =
      RunAsScript(interpreter, code, self, other, arguments.data(), arguments.size(), result);
  return FinishScriptRun(interpreter, outcome, kind, name);
}

CScriptTable& Scripts() {
  static CScriptTable table;
  return table;
}

namespace {

ExtensionCallHandler& InstalledExtensionCalls() {
  static ExtensionCallHandler handler;
  return handler;
}

}  // namespace

void SetExtensionCallHandler(ExtensionCallHandler handler) {
  InstalledExtensionCalls() = std::move(handler);
}

void ConnectScriptTable(Interpreter& interpreter, CScriptTable& table) {
  // The hook captures the interpreter and the table by reference, so both must outlive the
  // interpreter's use of it. Callables below kExtensionIndexBase are taken as scripts, offset by
  // kScriptIndexBase.
  interpreter.SetScriptCallHook([&interpreter, &table](std::int32_t callable, CodeContext& caller,
                                                       std::span<const RValue> arguments,
                                                       RValue& result) {
    if (callable >= kExtensionIndexBase) {
      const ExtensionCallHandler& extensions = InstalledExtensionCalls();
      // With no extension handler installed, an extension call reports false.
      if (!extensions) return false;
      return extensions(interpreter, callable - kExtensionIndexBase, caller.self, caller.other,
                        arguments, result);
    }
    return table.Call(interpreter, callable - kScriptIndexBase, caller.self, caller.other,
                      arguments, result);
  });
  interpreter.SetDirectScriptTable(&table);
}

bool CallCallable(Interpreter& interpreter, std::int32_t callable, InstanceRef self,
                  InstanceRef other, std::span<const RValue> arguments, RValue& result) {
  // Arguments beyond kMaxCallArguments are dropped before dispatch, whatever the callable's range.
  if (arguments.size() > static_cast<std::size_t>(kMaxCallArguments)) {
    arguments = arguments.first(static_cast<std::size_t>(kMaxCallArguments));
  }
  // Extensions are checked first, then scripts. Everything below kScriptIndexBase goes to the
  // built-in functions.
  if (callable >= kExtensionIndexBase) {
    const ExtensionCallHandler& extensions = InstalledExtensionCalls();
    if (!extensions) return false;
    return extensions(interpreter, callable - kExtensionIndexBase, self, other, arguments, result);
  }
  if (callable >= kScriptIndexBase) {
    return Scripts().Call(interpreter, callable - kScriptIndexBase, self, other, arguments, result);
  }
  // Built-in routines may read every one of the kMaxCallArguments slots.
  std::array<RValue, kMaxCallArguments> slots{};
  // Slots past the given arguments keep their value-initialised RValue.
  std::copy(arguments.begin(), arguments.end(), slots.begin());
  BuiltinCall call;
  call.self = self.instance;
  call.other = other.instance;
  call.argumentCount = static_cast<int>(arguments.size());
  call.arguments = slots.data();
  // A built-in call always reports true. Its result comes back as the returned value.
  result = BuiltinFunctions().Call(callable, call);
  return true;
}

}  // namespace vrun
