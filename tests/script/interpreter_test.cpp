// The tree-walking interpreter on the temporary instance: statement outcomes, loops, with,
// switch, variables through their selectors, calls, the run result and run-time errors.
#include "script/interpreter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interpreter_test_support.h"
#include "script/runtime_errors.h"

namespace vrun {
namespace {

using interpreter_testing::CallLog;
using interpreter_testing::InterpreterTest;
using interpreter_testing::RunOutcome;
using interpreter_testing::ValueText;

struct VariableCase {
  const char* code;
  const char* variable;
  const char* expected;
};

TEST_F(InterpreterTest, StatementsLeaveTheExpectedValues) {
  // Worked cases: 5 becomes 7, 6, 18, then 4.5, and 6 becomes 7, 5, then 7. A condition holds from
  // 0.5 up, so -1 and 0.49 are false. Repeat takes 2.5 as 2 and 3.5 as 4, and a negative count
  // runs nothing. Switch matches exactly and by type: 1.00000000000001 misses case 1 though ==
  // calls them equal, "a" misses "A", and 1 misses "1". Default runs only when no case matches,
  // wherever it stands, and cases fall through until break.
  const VariableCase cases[] = {
      {"a = 1 + 2 * 3", "a", "7"},
      {"a = 5; a += 2; a -= 1; a *= 3; a /= 4", "a", "4.5"},
      {"a = 6; a |= 1; a &= 5; a ^= 2", "a", "7"},
      {"a = \"x\"; a += \"y\"", "a", "\"xy\""},
      {"a = 0; if (-1) a = 1", "a", "0"},
      {"a = 0; if (0.5) a = 1", "a", "1"},
      {"a = 0; if (0.49) a = 1 else a = 2", "a", "2"},
      {"n = 0; repeat (2.5) n += 1", "n", "2"},
      {"n = 0; repeat (3.5) n += 1", "n", "4"},
      {"n = 0; repeat (-1) n += 1", "n", "0"},
      {"n = 0; while (n < 10) n += 3", "n", "12"},
      {"n = 0; while (true) { n += 1; if (n == 3) break; }", "n", "3"},
      {"n = 0; k = 0; while (n < 5) { n += 1; if (n mod 2) continue; k += 1 }", "k", "2"},
      {"n = 0; do n += 1 until n >= 4", "n", "4"},
      {"n = 0; do { n += 1; if (n > 2) break } until false", "n", "3"},
      {"s = 0; for (i = 0; i < 5; i += 1) s += i", "s", "10"},
      {"s = 0; for (i = 0; i < 5; i += 1) { if (i == 1) continue; if (i == 3) break; s += i }", "s",
       "2"},
      {"a = 0; switch (2) { case 1: a = 1; case 2: a = 2; case 3: a = 3; break; case 4: a = 4 }",
       "a", "3"},
      {"x = 1; switch (x) { default: a = 0; case 1: a = 1 }", "a", "1"},
      {"a = 0; switch (1.00000000000001) { case 1: a = 1 }", "a", "0"},
      {"a = 0; b = (1.00000000000001 == 1)", "b", "1"},
      {"a = 0; switch (\"a\") { case \"A\": a = 1; break; case \"a\": a = 2 }", "a", "2"},
      {"a = 0; switch (1) { case \"1\": a = 1 }", "a", "0"},
      {"a = 0; switch (0) { case \"\": a = 1 }", "a", "0"},
      {"a = 0; switch (9) { case 1: a = 1; default: a = 5; case 9: a = 9 }", "a", "9"},
      {"n = 0; for (i = 0; i < 3; i += 1) switch (i) { case 1: continue; default: n += 1 }", "n",
       "2"},
      {"a = 1; exit; a = 2", "a", "1"},
      {"a = 1; a[0] = 7", "a", "7"},
      {"a[3] = 1; b = a[1]", "b", "0"},
      {"a[2, 3] = 1; b = a[0, 0] + a[2, 3] + a[2, 0]", "b", "1"},
      {"var v; v = 4; a = v", "a", "4"},
      {"x = 3; y = x * 2", "y", "6"},
      {"a = 1; with (self) a = 2", "a", "2"},
      {"a = 1; with (noone) a = 2", "a", "1"},
      {"a = 0; with (all) a += 1; with (obj_temp) a += 10; with (obj_empty) a = 99", "a", "11"},
      {"a = 0; self.a = 4; other.a += 1; obj_temp.a += 1; all.a *= 2", "a", "12"},
      {"obj_empty.a = 3; a = 1; (100123).a = 9", "a", "1"},
  };
  // Clearing first keeps one case's variables from answering another case's reads. In the selector
  // cases a single temporary instance of obj_temp stands for self, other, obj_temp and all, so a
  // goes 4, 5, 6, then 12. Writes through obj_empty or an unknown id reach nothing and do not fail
  // the run. a[0] is the plain variable, and unset elements below a written one read 0.
  for (const VariableCase& c : cases) {
    access_.Variables().Clear();
    const RunOutcome outcome = Run(c.code);
    EXPECT_TRUE(outcome.ok) << c.code << ": " << outcome.error;
    EXPECT_EQ(Var(c.variable), c.expected) << c.code;
  }
}

TEST_F(InterpreterTest, LoopControlInsideWithReachesTheRightStatement) {
  // A with over one instance passes break to the loop around it and ends itself on continue.
  RunOutcome outcome = Run("n = 0; while (true) { n += 1; with (self) break; }");
  EXPECT_TRUE(outcome.ok);
  EXPECT_EQ(Var("n"), "1");
  // So n = 100 never runs, and the loop's n += 1 runs on all 3 rounds.
  outcome = Run("n = 0; repeat (3) { with (self) { continue; n = 100 } n += 1 }");
  EXPECT_TRUE(outcome.ok);
  EXPECT_EQ(Var("n"), "3");
  // Over a list, break ends only the with.
  outcome = Run("n = 0; repeat (2) { with (all) break; n += 1 }");
  // Both repeat rounds finish, so the break never reached the repeat.
  EXPECT_EQ(Var("n"), "2");
  // Exit inside a with ends the whole run.
  outcome = Run("n = 0; with (all) exit; n = 5");
  EXPECT_TRUE(outcome.ok);
  EXPECT_EQ(Var("n"), "0");
}

TEST_F(InterpreterTest, RunResultIsTheReturnValueOrTheLastAssignmentOrCall) {
  EXPECT_EQ(ValueText(Run("x = 5;").result), "5");
  EXPECT_EQ(ValueText(Run("x = 5; return x + 1; x = 9").result), "6");
  EXPECT_EQ(ValueText(Run("x = 5; echo(\"e\")").result), "\"e\"");
  // The for's own assignments do not count, so the result is the 1 from a = 1.
  EXPECT_EQ(ValueText(Run("a = 1; for (i = 0; i < 3; i += 1) {}").result), "1");
  // A declaration alone sets no result, so the value held before the run stays.
  EXPECT_EQ(ValueText(Run("var v;").result), "\"untouched\"");
  EXPECT_EQ(ValueText(Run("1 + 2 * 4", true).result), "9");
  EXPECT_EQ(ValueText(Run("", false).result), "\"untouched\"");
  // Exit, break and continue at the top level end the run successfully.
  EXPECT_TRUE(Run("break; x = 1").ok);
  EXPECT_TRUE(Run("continue").ok);
}

TEST_F(InterpreterTest, CallsEvaluateEveryArgumentAndBothLogicalOperands) {
  // The log shows both operands called in each expression, so && and || do not short-circuit. It
  // also shows the arguments evaluated left to right before echo is called.
  Run("a = f() && t(); b = t() || f(); echo(1, \"s\", a + b)");
  EXPECT_EQ(CallLog(), (std::vector<std::string>{"f()", "t()", "t()", "f()", "echo(1,\"s\",1)"}));
  EXPECT_EQ(Var("a"), "0");
  EXPECT_EQ(Var("b"), "1");
}

TEST_F(InterpreterTest, LocalsLiveForOneRunAndGlobalsAreShared) {
  EXPECT_TRUE(Run("var v; v = 3; a = v").ok);
  EXPECT_EQ(Var("v"), "missing");  // the local never reached the instance
  // Each run starts with no locals, so v is declared but unset here.
  RunOutcome outcome = Run("var v; a = v");
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.error, "Unknown variable v");

  // The freshly declared global reads as 0 into h. g = 4 then writes the global, not the instance,
  // and global.k reaches the same store.
  EXPECT_TRUE(Run("globalvar g; h = g; g = 4; global.k = g + 1").ok);
  EXPECT_EQ(Global("g"), "4");
  EXPECT_EQ(Global("k"), "5");
  EXPECT_EQ(Var("h"), "0");
  EXPECT_EQ(Var("g"), "missing");
  EXPECT_TRUE(Run("m = global.g").ok);  // the mark outlives the run
  EXPECT_EQ(Var("m"), "4");
}

TEST_F(InterpreterTest, UninitialisedVariablesCanReadAsZero) {
  // With this switch on, the unset local, the unset array element and the read through noone all
  // give 0, so a = 1 + 0 + 0.
  interpreter_.SetUninitialisedVariablesAreZero(true);
  const RunOutcome outcome = Run("var i; i += 1; a = i + b[4] + noone.c");
  EXPECT_TRUE(outcome.ok) << outcome.error;
  EXPECT_EQ(Var("a"), "1");
}

struct ErrorCase {
  const char* code;
  const char* message;
  std::int32_t position;  // 0: not checked
};

TEST_F(InterpreterTest, RunTimeErrorsGiveTheLanguageMessages) {
  // Positions count from 1, leaving 0 free to mean unchecked. In "a = b + 1" b is the fifth
  // character, and the division error points at the divisor, the sixteenth character counting the
  // line break. Reading past the highest written element fails, as does a two-index read of a
  // plain variable, and each index must stay below 32000. Writing through noone fails, while
  // reading through it reports the unknown variable. If and for conditions and while and do
  // conditions fail with different messages.
  const ErrorCase cases[] = {
      {"a = 1;\nb = a / 0", "Division by 0.", 16},
      {"a = b + 1", "Unknown variable b", 5},
      {"a[3] = 1; c = a[4]", "Unknown variable a or array index out of bounds", 15},
      {"a = 1; c = a[1, 0]", "Unknown variable a or array index out of bounds", 0},
      {"a[-1] = 1", "Negative array index", 0},
      {"a[32000] = 1", "Array index >= 32000", 0},
      {"a[0, 32000] = 1", "Array index >= 32000", 0},
      {"a[\"s\"] = 1", "Wrong type of array index", 0},
      {"s = \"s\"; b = s.a", "Wrong type of variable index", 0},
      {"noone.a = 1", "Cannot assign to the variable", 0},
      {"instance_count = 1", "Cannot assign to the variable", 0},
      {"b = noone.a", "Unknown variable a", 0},
      {"b = obj_empty.a", "Unknown variable a", 0},
      {"b = (100123).a", "Unknown variable a", 0},
      {"if (\"a\") x = 1", "Expression expected", 5},
      {"for (i = 0; \"s\"; i += 1) {}", "Expression expected", 0},
      {"while (\"a\") {}", "Boolean expression expected", 0},
      {"do {} until \"a\"", "Boolean expression expected", 0},
      {"repeat (\"3\") {}", "Repeat count must be a number", 0},
      {"with (\"a\") {}", "Object id expected", 0},
      {"with (local) {}", "Cannot use local in with statement.", 0},
      {"with (global) {}", "Cannot use global in with statement.", 0},
      {"case 1: a = 1", "Case statement only allowed inside switch statement.", 1},
      {"default: a = 1", "Default statement only allowed inside switch statement.", 1},
      {";", "Statement expected.", 0},
      {"x = \"a\"; x += 1", "Wrong type of arguments to +.", 0},
      {"s = \"s\"; a = -s", "Wrong type of arguments to unary operator.", 0},
      {"a = script0(1)", "Unknown function or script", 0},
  };
  for (const ErrorCase& c : cases) {
    access_.Variables().Clear();
    const RunOutcome outcome = Run(c.code);
    EXPECT_FALSE(outcome.ok) << c.code;
    EXPECT_EQ(outcome.error, c.message) << c.code;
    if (c.position != 0) {
      EXPECT_EQ(outcome.position, c.position) << c.code;
    }
  }
}

TEST_F(InterpreterTest, FailedStatementsChangeNothingAndEndTheRun) {
  // The failing += leaves x as it was and ends the run, so y = 2 never runs.
  RunOutcome outcome = Run("x = \"a\"; x += 1; y = 2");
  EXPECT_EQ(Var("x"), "\"a\"");
  EXPECT_EQ(Var("y"), "missing");
  // The division fails in the second round, leaving n at 2 and running no further rounds.
  outcome = Run("n = 0; repeat (5) { n += 1; if (n == 2) q = n / 0 }");
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(Var("n"), "2");
}

TEST_F(InterpreterTest, EntryPointsHandleUncompiledAndConstantCode) {
  // Code that was never compiled is refused before anything runs.
  CCode uncompiled("x = 1", false);
  RValue result;
  EXPECT_FALSE(interpreter_.RunCode(access_.Instance(), access_.Instance(), uncompiled, result));
  EXPECT_EQ(interpreter_.Pending().message, "Internal Error: Executing non-compiled code.");

  const CCode& program = Compile("x = 1");
  // Program code needs a self instance, so a nil one is refused.
  EXPECT_FALSE(interpreter_.RunCode(InstanceRef{}, access_.Instance(), program, result));
  EXPECT_EQ(interpreter_.Pending().message, "Internal Error: Executing code for nil instance.");

  const CCode& constant = Compile("2 + 3", true);
  ASSERT_EQ(constant.Kind(), CodeKind::ConstantExpression);
  // A constant expression needs no instance, so nil self and other are accepted.
  EXPECT_TRUE(interpreter_.RunCode(InstanceRef{}, InstanceRef{}, constant, result));
  EXPECT_EQ(ValueText(result), "5");

  const CCode& failing = Compile("z = 0; a = 1 / z");
  // EvaluateCode leaves the error pending and sets the result to the string ERROR. The pending
  // error formats the same way the code formats a compile error at that position.
  EXPECT_FALSE(interpreter_.EvaluateCode(access_.Instance(), access_.Instance(), failing, result));
  EXPECT_EQ(ValueText(result), "\"ERROR\"");
  EXPECT_TRUE(interpreter_.Pending().pending);
  EXPECT_EQ(interpreter_.Pending().Format(),
            failing.FormatError(
                CompileError{interpreter_.Pending().position, interpreter_.Pending().message}));

  std::vector<std::string> reported;
  // While the handler lives, ExecuteCode hands the failure to it once and clears the pending
  // error. The report contains the message among other text.
  const ScopedRuntimeErrorHandler handler(
      [&](std::string_view message, bool) { reported.emplace_back(message); });
  EXPECT_FALSE(interpreter_.ExecuteCode(access_.Instance(), access_.Instance(), failing, result));
  EXPECT_FALSE(interpreter_.Pending().pending);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_NE(reported[0].find("Division by 0."), std::string::npos);
}

TEST_F(InterpreterTest, ScriptCallsGoThroughTheHook) {
  std::vector<double> seen;
  interpreter_.SetScriptCallHook(
      [&](std::int32_t index, CodeContext&, std::span<const RValue> arguments, RValue& result) {
        // script0 is the first script, at kScriptIndexBase, and the hook gets its arguments in
        // call order.
        EXPECT_EQ(index, kScriptIndexBase);
        for (const RValue& argument : arguments)
          seen.push_back(argument.real);
        result = RValue::Real(42);
        return true;
      });
  EXPECT_TRUE(Run("a = script0(1, 2)").ok);
  EXPECT_EQ(Var("a"), "42");
  EXPECT_EQ(seen, (std::vector<double>{1, 2}));

  // A failing script's own error is the one that stays: the first error of a run wins.
  interpreter_.SetScriptCallHook(
      [&](std::int32_t, CodeContext& caller, std::span<const RValue>, RValue&) {
        // The hook records its error on the caller's context and returns false, so a is never
        // assigned.
        interpreter_.Fail(caller, 1, "inner error");
        return false;
      });
  access_.Variables().Clear();
  const RunOutcome outcome = Run("b = 2; a = script0()");
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.error, "inner error");
  EXPECT_EQ(Var("a"), "missing");
}

TEST_F(InterpreterTest, NestingBeyondTheRunBoundFailsWithAMessage) {
  std::string text;
  // Sixty nested withs need a depth above 40 but within 100.
  for (int i = 0; i < 60; ++i)
    text += "with (self) ";
  text += "a = 1";
  const CCode& code = Compile(text);
  RValue result;
  interpreter_.SetMaxRunDepth(100);
  EXPECT_TRUE(interpreter_.RunCode(access_.Instance(), access_.Instance(), code, result));
  interpreter_.SetMaxRunDepth(40);
  EXPECT_FALSE(interpreter_.RunCode(access_.Instance(), access_.Instance(), code, result));
  EXPECT_EQ(interpreter_.Pending().message, kRunTooDeepMessage);
  // The depth count is back at zero after a failed run.
  interpreter_.SetMaxRunDepth(100);
  EXPECT_TRUE(interpreter_.RunCode(access_.Instance(), access_.Instance(), code, result));
}

}  // namespace
}  // namespace vrun
