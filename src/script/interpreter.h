// The interpreter: runs a compiled CCode for an instance. Codes normally run in their lowered
// form (lowered_code.h, made once per code), whose nodes carry their routines and resolved
// names; the tree walker here is the reference that form follows and the fallback for codes
// nested deeper than the bound allows. Statements give an outcome that tells the enclosing
// statement how to go on; expressions give an RValue. Variables go through the read and write
// rules of the language (locals, globals, selectors, instances through InstanceAccess),
// operators through ApplyUnary/ApplyBinary, built-in calls through the function table. A
// run-time error becomes the pending error (the first one of a run wins); the caller formats
// it with the code's FormatError and reports it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "script/code_context.h"
#include "script/compiled_code.h"
#include "script/function_registry.h"
#include "script/instance_access.h"
#include "script/interpreter_outcome.h"
#include "script/value.h"

namespace vrun {

namespace lowered {
struct LoweredCode;
}

// Nested statements, expressions and `with` bodies deeper than this fail the run with
// kRunTooDeepMessage instead of exhausting the stack.
inline constexpr int kMaxRunDepth = 2000;
inline constexpr const char* kRunTooDeepMessage = "Code is nested too deeply.";

struct PendingCodeError {
  bool pending = false;
  const CCode* code = nullptr;  // the code the position belongs to
  std::int32_t position = 0;
  std::string message;

  // The system's message for the error, with the code's line and caret.
  std::string Format() const {
    return code != nullptr ? code->FormatError(CompileError{position, message}) : message;
  }
};

// Runs a script (a callable index from kScriptIndexBase to kExtensionIndexBase - 1) or an
// extension function (kExtensionIndexBase and above) with the evaluated arguments. False fails
// the calling statement; the callee records its error through the interpreter it was given.
using ScriptCallHook = std::function<bool(std::int32_t callableIndex, CodeContext& caller,
                                          std::span<const RValue> arguments, RValue& result)>;

// How RunCode runs a code: the lowered form (the normal way; a code nested deeper than the
// bound allows falls back to the tree), or always the tree walker (a reference for tests).
enum class ExecutionForm : std::uint8_t { Lowered, TreeWalker };

class CScriptTable;

class Interpreter {
 public:
  explicit Interpreter(InstanceAccess& instances,
                       const FunctionTable& functions = BuiltinFunctions());

  // With this on, reading a missing variable gives the real 0 instead of an error.
  void SetUninitialisedVariablesAreZero(bool on) { uninitialisedAreZero_ = on; }
  // The nesting bound; kMaxRunDepth unless changed.
  void SetMaxRunDepth(int depth) { maxDepth_ = depth; }
  void SetScriptCallHook(ScriptCallHook hook) {
    scriptCall_ = std::move(hook);
    scriptTable_ = nullptr;
  }
  // After SetScriptCallHook: the table the hook calls scripts through, which script calls of
  // the lowered form then call directly. The hook still serves everything else.
  void SetDirectScriptTable(CScriptTable* table) { scriptTable_ = table; }
  // The name a variable id has in messages; the game's variable name table when not set.
  void SetVariableNamer(std::function<std::string(std::int32_t)> namer) {
    variableName_ = std::move(namer);
  }
  void SetExecutionForm(ExecutionForm form) { form_ = form; }

  // Clears the pending error, then runs the code. False when the run failed.
  bool RunCode(InstanceRef self, InstanceRef other, const CCode& code, RValue& result);
  // RunCode; on failure reports the formatted pending error through ReportRuntimeError (not
  // fatal) and clears it.
  bool ExecuteCode(InstanceRef self, InstanceRef other, const CCode& code, RValue& result);
  // RunCode; on failure the result becomes the string "ERROR" and the error stays pending.
  bool EvaluateCode(InstanceRef self, InstanceRef other, const CCode& code, RValue& result);

  const PendingCodeError& Pending() const { return pending_; }
  void ClearPending() {
    pending_.pending = false;
    pending_.code = nullptr;
    pending_.position = 0;
    pending_.message.clear();
  }
  // Records an error unless one is already pending; always gives Failed.
  StatementOutcome Fail(const CodeContext& context, std::int32_t position, std::string message);

  bool EvaluateExpression(CodeContext& context, NodeIndex node, RValue& out);
  StatementOutcome ExecuteStatement(CodeContext& context, NodeIndex node, RValue& result);

 private:
  friend struct FastRun;  // the lowered form's routines

  struct VariableReference {
    std::int32_t selector = 0;
    std::int32_t id = 0;
    std::int32_t flatIndex = 0;
  };

  // interpreter_expressions.cpp
  bool EvaluateNode(CodeContext& context, const RToken& node, RValue& out);
  bool EvaluateReference(CodeContext& context, const RToken& node, VariableReference& out);
  bool EvaluateCall(CodeContext& context, const RToken& node, RValue& out);

  // interpreter_variables.cpp
  bool ReadVariable(CodeContext& context, const VariableReference& reference, std::int32_t position,
                    RValue& out);
  bool WriteVariable(CodeContext& context, const VariableReference& reference,
                     std::int32_t position, const RValue& value);
  bool WriteToList(std::int32_t selector, const VariableReference& reference, const RValue& value);
  std::string VariableName(std::int32_t id) const;

  // interpreter_statements.cpp
  StatementOutcome ExecuteNode(CodeContext& context, const RToken& node, RValue& result);
  StatementOutcome ExecuteBlock(CodeContext& context, const RToken& node, RValue& result);
  StatementOutcome ExecuteAssignment(CodeContext& context, const RToken& node, RValue& result);
  StatementOutcome ExecuteIf(CodeContext& context, const RToken& node, RValue& result);
  StatementOutcome ExecuteWhile(CodeContext& context, const RToken& node, RValue& result);
  StatementOutcome ExecuteDoUntil(CodeContext& context, const RToken& node, RValue& result);
  StatementOutcome ExecuteFor(CodeContext& context, const RToken& node, RValue& result);
  StatementOutcome ExecuteRepeat(CodeContext& context, const RToken& node, RValue& result);
  StatementOutcome ExecuteSwitch(CodeContext& context, const RToken& node, RValue& result);
  // interpreter_with.cpp
  StatementOutcome ExecuteWith(CodeContext& context, const RToken& node, RValue& result);
  StatementOutcome RunWithBody(CodeContext& context, InstanceRef instance, NodeIndex body,
                               RValue& result);

  // A condition's truth, or false after recording `message` when it is a string.
  bool EvaluateCondition(CodeContext& context, NodeIndex node, std::string_view message,
                         bool& truth);

  // interpreter_lowered.cpp: a run of the lowered form.
  bool RunLowered(InstanceRef self, InstanceRef other, const CCode& code,
                  const lowered::LoweredCode& form, RValue& result);
  // Argument arrays of calls in progress: blocks of kMaxCallArguments values, all real 0 while
  // free, handed out as a stack so that nested calls each get their own.
  RValue* AcquireArguments();
  void ReleaseArguments(std::size_t used);

  InstanceAccess& instances_;
  const FunctionTable& functions_;
  ScriptCallHook scriptCall_;
  CScriptTable* scriptTable_ = nullptr;
  std::function<std::string(std::int32_t)> variableName_;
  bool uninitialisedAreZero_ = false;
  PendingCodeError pending_;
  int depth_ = 0;
  int maxDepth_ = kMaxRunDepth;
  ExecutionForm form_ = ExecutionForm::Lowered;
  std::vector<std::unique_ptr<std::array<RValue, kMaxCallArguments>>> argumentBlocks_;
  std::size_t argumentTop_ = 0;
};

}  // namespace vrun
