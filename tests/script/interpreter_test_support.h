// Shared by the interpreter tests: a name resolver over the game's variable name table and a
// test function table, and a fixture that compiles and runs code on the temporary instance.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "script/builtin_variables.h"
#include "script/globals.h"
#include "script/interpreter.h"
#include "script/variable_names.h"

namespace vrun::interpreter_testing {

// Calls made by the test functions, as "name(arg,arg)".
inline std::vector<std::string>& CallLog() {
  // One log for the whole test binary that persists across tests; the fixture's SetUp clears it,
  // so each test sees only the calls it made itself.
  static std::vector<std::string> log;
  return log;
}

// Strings come back wrapped in double quotes. Reals go through std::to_string, which writes six
// decimals, and then lose their trailing zeros and any bare trailing dot: 1.5 becomes "1.500000"
// and then "1.5", while 2 becomes "2.000000", then "2.", then "2".
inline std::string ValueText(const RValue& value) {
  if (value.IsString()) return '"' + value.text.Str() + '"';
  std::string text = std::to_string(value.real);
  // std::to_string always writes a dot, so at worst this search stops at the dot and never erases
  // the whole text.
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

// Builds one entry such as echo(1,"s") from the name and the ValueText of each argument, then
// appends it to the shared log.
inline void LogCall(const char* name, const BuiltinCall& call) {
  std::string entry = std::string(name) + "(";
  for (int i = 0; i < call.argumentCount; ++i) {
    if (i > 0) entry += ',';
    entry += ValueText(call.arguments[i]);
  }
  CallLog().push_back(entry + ")");
}

inline void TrueFunction(const BuiltinCall& call, RValue& result) {
  LogCall("t", call);
  result = RValue::Real(1);
}
inline void FalseFunction(const BuiltinCall& call, RValue& result) {
  LogCall("f", call);
  result = RValue::Real(0);
}
// Hands back its first argument; with no arguments it leaves result as the caller set it.
inline void EchoFunction(const BuiltinCall& call, RValue& result) {
  LogCall("echo", call);
  if (call.argumentCount > 0) result = call.arguments[0];
}

// Names as the game resolves them: the game's variable name table (so messages name the
// variable), the test function table, the instance selectors and two objects: obj_temp (the
// temporary instance's object) and obj_empty (no instances).
class TestNames : public TokenNameResolver, public CallableArgumentCounts {
 public:
  explicit TestNames(const FunctionTable& functions) : functions_(functions) {}
  // The function table is searched first. The one script name known here maps to kScriptIndexBase,
  // and any other name is unknown.
  std::optional<std::int32_t> FindCallable(std::string_view name) override {
    const int index = functions_.Find(name);
    if (index >= 0) return index;
    if (name == "script0") return kScriptIndexBase;
    return std::nullopt;
  }
  // A linear search over a fixed list; obj_temp and obj_empty resolve to plain reals, just as the
  // selectors do.
  std::optional<RValue> FindConstant(std::string_view name) override {
    static const std::vector<std::pair<std::string_view, double>> constants = {
        {"self", -1},  {"other", -2}, {"all", -3},  {"noone", -4},   {"global", -5},
        {"local", -7}, {"true", 1},   {"false", 0}, {"obj_temp", 0}, {"obj_empty", 3}};
    for (const auto& [known, value] : constants) {
      if (known == name) return RValue::Real(value);
    }
    return std::nullopt;
  }
  // Qualified so that it reaches the free function instead of calling this override again.
  std::int32_t VariableIdOf(std::string_view name) override { return vrun::VariableIdOf(name); }
  // Any index from kScriptIndexBase upward takes any number of arguments; lower indexes ask the
  // function table.
  int ArgumentCount(std::int32_t callableIndex) override {
    return callableIndex >= kScriptIndexBase ? kAnyArgumentCount
                                             : functions_.ArgumentCount(callableIndex);
  }

 private:
  const FunctionTable& functions_;
};

struct RunOutcome {
  bool ok = false;
  RValue result;
  std::string error;  // the pending message
  std::int32_t position = 0;
};

class InterpreterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameBuiltinVariables();
    ResetGlobals();
    CallLog().clear();
    functions_.Register("t", TrueFunction, kAnyArgumentCount);
    functions_.Register("f", FalseFunction, kAnyArgumentCount);
    functions_.Register("echo", EchoFunction, kAnyArgumentCount);
  }
  void TearDown() override { ResetGlobals(); }

  // Each code lives in codes_ behind a unique_ptr, so the returned reference stays valid while the
  // vector grows. A failed compile is reported, but the test goes on.
  const CCode& Compile(std::string_view text, bool asExpression = false) {
    codes_.push_back(std::make_unique<CCode>(text, asExpression));
    CompileError error;
    EXPECT_TRUE(codes_.back()->Compile(names_, names_, error)) << text << ": " << error.message;
    return *codes_.back();
  }

  // The result starts as the string "untouched", so a test can tell when a run never wrote it. The
  // one temporary instance is passed as both self and other. A run must report success exactly
  // when no error is left pending.
  RunOutcome Run(std::string_view text, bool asExpression = false) {
    const CCode& code = Compile(text, asExpression);
    RunOutcome outcome;
    outcome.result = RValue::String("untouched");
    outcome.ok = interpreter_.RunCode(access_.Instance(), access_.Instance(), code, outcome.result);
    outcome.error = interpreter_.Pending().message;
    outcome.position = interpreter_.Pending().position;
    EXPECT_EQ(outcome.ok, !interpreter_.Pending().pending) << text;
    return outcome;
  }

  // The instance's variable, or "missing".
  std::string Var(std::string_view name, std::int32_t flatIndex = 0) {
    RValue value;
    if (!access_.Variables().GetValue(vrun::VariableIdOf(name), flatIndex, value)) {
      return "missing";
    }
    return ValueText(value);
  }
  std::string Global(std::string_view name) {
    RValue value;
    if (!GlobalVariables().GetValue(vrun::VariableIdOf(name), 0, value)) return "missing";
    return ValueText(value);
  }

  // Members are initialised in declaration order, and names_ and interpreter_ hold references to
  // functions_ and access_. Those two must therefore stay declared before them.
  FunctionTable functions_;
  TestNames names_{functions_};
  TemporaryInstanceAccess access_;
  Interpreter interpreter_{access_, functions_};
  std::vector<std::unique_ptr<CCode>> codes_;
};

}  // namespace vrun::interpreter_testing
