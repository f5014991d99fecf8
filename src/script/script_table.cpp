// The script table, compiling scripts and calling them.
#include "script/script_table.h"

#include <algorithm>
#include <array>
#include <utility>

#include "script/builtin_variables.h"
#include "script/code_context.h"
#include "script/function_registry.h"
#include "script/interpreter.h"
#include "script/parser.h"
#include "script/runtime_errors.h"

namespace vrun {

namespace {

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

// Replaces whatever is pending with `message`, which carries no code position of its own.
void SetPendingMessage(Interpreter& interpreter, std::string message) {
  interpreter.ClearPending();
  CodeContext noCode;
  interpreter.Fail(noCode, 0, std::move(message));
}

}  // namespace

void CScriptTable::Clear() {
  slots_.clear();
  firstIndexByName_.clear();
}

void CScriptTable::Set(int index, std::string_view name, std::string_view text, bool present) {
  if (index < 0) return;
  const auto position = static_cast<std::size_t>(index);
  if (position >= slots_.size()) slots_.resize(position + 1);
  Slot& slot = slots_[position];
  slot.present = present;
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

const CCode* CScriptTable::Code(int index) const {
  if (!Exists(index)) return nullptr;
  return slots_[static_cast<std::size_t>(index)].code.get();
}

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

bool CScriptTable::Call(Interpreter& interpreter, int index, InstanceRef self, InstanceRef other,
                        std::span<const RValue> arguments, RValue& result) {
  if (!Exists(index)) return false;
  const Slot& slot = slots_[static_cast<std::size_t>(index)];
  const CallDepthGuard depth(callDepth_);
  if (depth.TooDeep()) {
    SetPendingMessage(interpreter, kScriptCallsTooDeepMessage);
    return false;
  }

  std::array<RValue, kScriptArgumentCount>& live = ScriptArguments();
  std::array<RValue, kScriptArgumentCount> saved = live;
  const std::size_t given = std::min(arguments.size(), live.size());
  for (std::size_t i = 0; i < live.size(); ++i) {
    live[i] = i < given ? arguments[i] : RValue();
  }

  result = RValue();
  bool ok = false;
  if (slot.code == nullptr) {
    // A script whose code was never compiled (a constant's value text runs before the scripts
    // are compiled) cannot run.
    SetPendingMessage(interpreter, "Internal Error: Executing non-compiled code.");
  } else {
    ok = interpreter.RunCode(self, other, *slot.code, result);
  }
  if (!ok) {
    const std::string inner = interpreter.Pending().pending ? interpreter.Pending().Format() : "";
    SetPendingMessage(interpreter, "In script " + slot.name + ":\r" + inner);
  }
  live = std::move(saved);
  return ok;
}

CScriptTable& Scripts() {
  static CScriptTable table;
  return table;
}

void ConnectScriptTable(Interpreter& interpreter, CScriptTable& table) {
  interpreter.SetScriptCallHook([&interpreter, &table](std::int32_t callable, CodeContext& caller,
                                                       std::span<const RValue> arguments,
                                                       RValue& result) {
    if (callable >= kExtensionIndexBase) return false;
    return table.Call(interpreter, callable - kScriptIndexBase, caller.self, caller.other,
                      arguments, result);
  });
}

}  // namespace vrun
