// The lowered form against the tree walker: a table of programs, each run once by the tree
// walker and twice in the lowered form (cold, then with its caches warm) from the same
// starting state. Results, errors with their positions, every variable of every instance, the
// globals and their marks, the script arguments and the calls made must all agree, with the
// setting that reads missing variables as 0 off and on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lowered_form_support.h"
#include "script/builtin_variables.h"
#include "script/lowered_code.h"
#include "script/real_to_int.h"

namespace vrun {
namespace {

using lowered_testing::CallLog;
using lowered_testing::Describe;
using lowered_testing::ListRoom;
using lowered_testing::RunRecord;
using lowered_testing::ScriptNames;
using lowered_testing::ValueText;

// The room of the running fixture, kept here so that the free functions kill and spawn can reach
// it. SetUp sets it, and TearDown resets it to null.
ListRoom* gRoom = nullptr;

// kill(i): marks instance i destroyed; spawn(object): appends an instance of that object.
void KillFunction(const BuiltinCall& call, RValue& /*result*/) {
  // The call is logged before any check, so even an out-of-range kill shows in the state that both
  // forms must agree on.
  interpreter_testing::LogCall("kill", call);
  // The argument is rounded with RoundToInt, and positions outside the room are ignored. A killed
  // instance stays in the list with its mark, so later positions do not shift.
  const std::int32_t position = RoundToInt(call.arguments[0].real);
  if (gRoom != nullptr && position >= 0 && static_cast<std::size_t>(position) < gRoom->Size()) {
    gRoom->At(static_cast<std::size_t>(position)).destroyed = true;
  }
}
void SpawnFunction(const BuiltinCall& call, RValue& /*result*/) {
  interpreter_testing::LogCall("spawn", call);
  // Appends to the room in the middle of a run, so the room's length changes under any with loop
  // walking it. Arguments above 2 give object 3, and all others give object 0.
  if (gRoom != nullptr) gRoom->Add(call.arguments[0].real > 2 ? 3 : 0);
}

class LoweredFormTest : public ::testing::Test {
 protected:
  // Built-ins and functions are registered first, with kill and spawn given an argument count of
  // 1. The scripts compile through names_, which finds scripts before functions. The table is then
  // connected to the interpreter so that script calls in tested code reach it.
  void SetUp() override {
    RegisterGameBuiltinVariables();
    gRoom = &room_;
    functions_.Register("t", interpreter_testing::TrueFunction, kAnyArgumentCount);
    functions_.Register("f", interpreter_testing::FalseFunction, kAnyArgumentCount);
    functions_.Register("echo", interpreter_testing::EchoFunction, kAnyArgumentCount);
    functions_.Register("kill", KillFunction, 1);
    functions_.Register("spawn", SpawnFunction, 1);
    // scr_args reads arguments beyond the ones its callers pass, so whatever those slots hold ends
    // up in the echo log.
    scripts_.Add("scr_twice", "return argument0 * 2;");
    scripts_.Add("scr_args",
                 "echo(argument0, argument1, argument2, argument[3]); return argument1;");
    scripts_.Add("scr_last", "a = 5; b = argument0 + 1;");
    // scr_fail sets x and then divides by zero, so its callers see an error after a change of
    // state. scr_outer puts a logged call after it, so running past the failure would show in the
    // call log.
    scripts_.Add("scr_fail", "x = 1; y = x / 0;");
    scripts_.Add("scr_outer", "scr_fail(); echo(\"not reached\");");
    scripts_.Add("scr_fib",
                 "if (argument0 < 2) return argument0; "
                 "return scr_fib(argument0 - 1) + scr_fib(argument0 - 2);");
    // Declares a local v and also adds to v inside with (all), for every instance it visits.
    scripts_.Add("scr_locals", "var v; v = argument0; with (all) v += 1; return v;");
    // Has no base case and calls itself with a growing argument.
    scripts_.Add("scr_forever", "return scr_forever(argument0 + 1);");
    ASSERT_TRUE(scripts_.CompileAll(names_, names_));
    ConnectScriptTable(interpreter_, scripts_);
  }
  // Globals and the script arguments outlive a single test, so they are cleared here as well as
  // before each run.
  void TearDown() override {
    gRoom = nullptr;
    ResetGlobals();
    for (RValue& argument : ScriptArguments())
      argument = RValue();
  }

  // The room every run starts from: instances of objects 0, 3, 0, 3 with x = 0, 10, 20, 30;
  // instance 1 is destroyed.
  void ResetState() {
    // Rebuilt from scratch for every run, so nothing a previous run destroyed, spawned or wrote
    // carries over into the next.
    room_.Clear();
    for (const std::int32_t object : {0, 3, 0, 3})
      room_.Add(object);
    room_.At(1).destroyed = true;
    for (std::size_t i = 0; i < room_.Size(); ++i) {
      room_.At(i).variables.SetValue(VariableIdOf("x"), 0,
                                     RValue::Real(static_cast<double>(i) * 10));
    }
    ResetGlobals();
    // Arguments start at 7 rather than empty, so a read of an argument that no caller set is
    // visible in the result and the state.
    for (RValue& argument : ScriptArguments())
      argument = RValue::Real(7);
    CallLog().clear();
  }

  // Builds one text of everything a run can leave behind: each instance's variables and destroyed
  // mark, the global variables, the global marks, the script arguments and the call log. RunRecord
  // equality compares this text whole.
  std::string State() {
    std::string state;
    for (std::size_t i = 0; i < room_.Size(); ++i) {
      state += "#" + std::to_string(i) + (room_.At(i).destroyed ? " (destroyed)" : "") + ": " +
               Describe(room_.At(i).variables) + "\n  ";
    }
    state += "globals: " + Describe(GlobalVariables()) + "\n  marks:";
    for (std::size_t i = 0; i < GlobalStore().MarkCount(); ++i) {
      const auto id = static_cast<std::int32_t>(kFirstUserVariableId + i);
      // Only ids that IsGlobalVar marks are listed, checking MarkCount ids upward from
      // kFirstUserVariableId, so a globalvar declaration made by one form and not the other shows
      // up here.
      if (IsGlobalVar(id)) state += " " + std::to_string(id);
    }
    state += "\n  arguments:";
    for (const RValue& argument : ScriptArguments())
      state += " " + ValueText(argument);
    state += "\n  calls:";
    for (const std::string& call : CallLog())
      state += " " + call;
    return state;
  }

  // Self is room position 0 and other is position 2, as references keyed by position. The form and
  // the zero setting are set on the shared interpreter before each run, and an unwritten result
  // compares as "untouched".
  RunRecord RunOnce(const CCode& code, ExecutionForm form, bool zero) {
    ResetState();
    interpreter_.SetExecutionForm(form);
    interpreter_.SetUninitialisedVariablesAreZero(zero);
    RunRecord record;
    RValue result = RValue::String("untouched");
    record.ok =
        interpreter_.RunCode(InstanceRef{nullptr, 0}, InstanceRef{nullptr, 2}, code, result);
    record.result = ValueText(result);
    record.error = interpreter_.Pending().message;
    record.position = interpreter_.Pending().position;
    record.state = State();
    return record;
  }

  // Compiled once per program, and the same CCode then serves every run, so the second lowered run
  // finds whatever the first one left on the code.
  const CCode& Compile(std::string_view text, bool asExpression) {
    codes_.push_back(std::make_unique<CCode>(text, asExpression));
    CompileError error;
    EXPECT_TRUE(codes_.back()->Compile(names_, names_, error)) << text << ": " << error.message;
    return *codes_.back();
  }

  // For each setting of missing-reads-as-zero, one tree-walker run serves as the reference,
  // followed by two lowered runs. Each is compared with it on ok, result, error, position and the
  // full state.
  void ExpectSameInBothForms(std::string_view text, bool asExpression = false) {
    const CCode& code = Compile(text, asExpression);
    for (const bool zero : {false, true}) {
      const RunRecord reference = RunOnce(code, ExecutionForm::TreeWalker, zero);
      const RunRecord cold = RunOnce(code, ExecutionForm::Lowered, zero);
      const RunRecord warm = RunOnce(code, ExecutionForm::Lowered, zero);
      // Both lowered runs are held to the tree walker rather than to each other, so a failure
      // names the run that departed.
      EXPECT_EQ(cold, reference) << text << (zero ? " (missing reads as 0)" : "");
      EXPECT_EQ(warm, reference) << text << " (second run)"
                                 << (zero ? " (missing reads as 0)" : "");
    }
  }

  FunctionTable functions_;
  CScriptTable scripts_;
  ScriptNames names_{functions_, scripts_};
  ListRoom room_;
  Interpreter interpreter_{room_, functions_};
  std::vector<std::unique_ptr<CCode>> codes_;
};

TEST_F(LoweredFormTest, OperatorsAgreeForEveryOperandShape) {
  // The programs mix instance variables with var locals and strings with reals, and apply
  // operators to strings. They divide, div and mod by zero and use negative operands and large
  // shift counts. One builds a NaN: 10 multiplied in 400 times overflows a double to infinity, and
  // infinity minus infinity is NaN, which then feeds comparisons, logic, ~ and conditions.
  const char* const programs[] = {
      "a = 1 + 2 * 3; b = a - 1; c = a / 2; d = a div 2; e = a mod 4; f = -a; g = !a; h = ~a; "
      "i = +a",
      "a = 5; a += 2; a -= 1; a *= 3; a /= 4; a |= 1; a &= 5; a ^= 2",
      "var v, w; v = 5; v += 2; v -= 1; v *= 3; v /= 4; v |= 1; v &= 5; v ^= 2; w = v; w += v; "
      "a = v + w; b = v * w; c = w - v; d = 3 - v; e = v mod w; f = w div v",
      "var s; s = \"ab\"; s += \"cd\"; t = s + \"e\"; u = 3 * s; w = s < \"b\"; x = s == \"abcd\"; "
      "y = \"abce\" > s; z = s != s",
      "var s; s = \"a\"; s -= 1",
      "var s; s = \"a\"; x = s * 2",
      "var s; s = 1; s += \"a\"",
      "x = \"a\"; x += 1; y = 2",
      "var s; s = \"a\"; if (s < 1) b = 1",
      "s = \"x\"; t = s && 1",
      "var a; a = 0.1 + 0.2; b = a == 0.3; c = a != 0.3; d = a < 0.3; e = a <= 0.3; "
      "f = a > 0.3; g = a >= 0.3; h = a = 0.3",
      "var a, b; a = 1; b = 0; c = a && b; d = a || b; e = a xor b; f = a and 1; g = 0.4 or b; "
      "h = b ^^ 0.6",
      "var z; z = 0; a = 1 / z",
      "var z; z = 0; a = 1 div z",
      "var z; z = 0; a = 5 mod z",
      "var z, a; z = 0; a = 5; a /= z",
      "z = 0; a = 1; a /= z",
      "var z; z = 0; a = 1 + 2 / z",
      "var a, b; a = -1 div 2; b = -4 mod 2; c = a; d = b == 0; e = 5.5 mod 2; f = -7 mod 3",
      "var a; a = 5 | 2.5; b = a & 3; c = a ^ 1; d = 1 << 3; e = -1 >> 60; f = ~0; g = a << 70",
      "var big, n; big = 1; repeat (400) big *= 10; n = big - big; a = n == n; b = n != n; c = n < "
      "1; "
      "d = !n; e = n || 0; f = ~n; g = 0; if (n) g = 1; h = 0; while (n) { h = 1; break }",
      "var s; s = \"a\"; a = -s",
      "s = \"a\"; a = !s",
      "var u; a = -u",
      "a = 2 * -b",
      "var v; v = 1; a = (v + 1) * (v + 2) - (v - 3) / (v + 4) mod (v + 5)",
      "a = 1; b = a + (a + (a + (a + (a + a)))) + ((((a * 2) * 2) * 2) * 2)",
  };
  for (const char* program : programs)
    ExpectSameInBothForms(program);
}

TEST_F(LoweredFormTest, VariablesAndArraysAgreeForEverySelector) {
  // The selectors cover self, other, all, noone, global and local, which TestNames numbers -1, -2,
  // -3, -4, -5 and -7. They also cover values no constant names, such as -6 and -9, objects 0 and
  // 3, large numbers such as 100000 and above, and strings and fractions as targets. Indexes are
  // negative, fractional, huge or strings, and one program declares a globalvar partway through a
  // loop.
  const char* const programs[] = {
      "var v; a = v",
      "var v; v += 1; a = v",
      "a = b",
      "a = b[3]",
      "var v; a = v[2]",
      "a = noone.b",
      "a = global.zz",
      "b = other.q",
      "a = 1; b = a[1, 0]",
      "a[3] = 1; b = a[1]; c = a[4]",
      "a[2, 3] = 1; b = a[1, 0]; c = a[2, 3] + a[0, 0]",
      "var v; v[5] = 2; v[1, 2] = 3; a = v[5] + v[1, 2] + v[0] + v[3]",
      "var v; v[2] = 1; a = v[7]",
      "a[-1] = 1",
      "var v; v[32000] = 1",
      "var v; v[0, 32000] = 1",
      "var v; v[\"s\"] = 1",
      "var v; a = v[-0.5]",
      "a = 1; a[0] = 7; b = a",
      "var v; v = 3; v[0] = 4; a = v",
      "global.g[3] = 5; a = global.g[3] + global.g[0]; b = global.g[4]",
      "a[2.5] = 1; b = a[2]; c = a[3.5]",
      "a[10000000000] = 1",
      "var w; w[10000000000] = 1",
      "var i; for (i = 0; i < 10; i += 1) arr[i] = i * i; s = 0; "
      "for (i = 9; i >= 0; i -= 1) s += arr[i]",
      "var m, i, j; for (i = 0; i < 4; i += 1) for (j = 0; j < 3; j += 1) m[i, j] = i * 10 + j; "
      "s = m[3, 2] + m[1, 0] + m[0, 2]; t = m[2]",
      "self.a = 1; other.a += 1; b = self.a + other.a",
      "local.q = 3; a = local.q",
      "var q; q = 2; a = local.q; local.q += 1; b = q",
      "a = -7; a.zz = 5; b = a.zz; a.zz += 1; c = a.zz; a.zz[2] = 1; d = a.zz[2]",
      "a = -7; a.q = 5; var q; c = q",
      "a = -7; b = a.nothing",
      "a = -5; a.g = 1; b = global.g",
      "a = -1; a.h = 2; b = h",
      "a = -6; a.h = 3; b = h",
      "a = -2; a.h = 3; b = other.h",
      "a = -4; a.h = 1",
      "a = -4; b = a.h",
      "a = -9; a.h = 1",
      "a = -9; b = a.h",
      "a = 0; a.h = 1; b = a.h",
      "a = 3; a.h = 1; b = a.h",
      "a = 100000; a.h = 1; b = a.h",
      "a = 100001; a.h = 1; b = a.h",
      "a = 100009; a.h = 1",
      "a = -3; a.h = 4; b = a.h + all.h",
      "s = \"x\"; s.h = 1",
      "s = \"x\"; a = s.h",
      "a = 1.5; a.h = 1",
      "a = 2.5; a.h = 1; b = a.h",
      "(100002).x[3] = 1; a = (100002).x[3]",
      "all.y[2] = 5; a = all.y[2]; b = (0).y[2]; c = (3).y[2]",
      "(0).k += 1",
      "globalvar g; g = 4; h = g; global.k = g + 1; var m; m = global.k",
      "q = 10; global.q = 100; for (i = 0; i < 3; i += 1) { q += 1; if (i == 1) { globalvar q; } } "
      "a = q; b = global.q",
      "globalvar gg, hh; gg[3] = 1; a = gg[3] + global.gg[3]; hh += 1",
      "x = 5; y = x * 2; x[3] = 4; z = x",
      "instance_count = 1",
      "a = instance_count",
      "score = 10; a = score; self.score += 1; b = other.score",
      "global.score = 3; a = global.score; b = score",
      "a = noone.score",
      "obj_empty.score = 1",
      "(100000).score = 1",
      "argument0 = 5; argument[2] = 6; a = argument0 + argument[0] + argument2",
      "argument[16] = 1; a = argument0; b = argument[40]",
      "a = self.argument1 + other.argument[1]",
  };
  for (const char* program : programs)
    ExpectSameInBothForms(program);
}

TEST_F(LoweredFormTest, StatementsAndTheRunResultAgree) {
  // Beyond plain control flow, these programs use conditions and repeat counts that are fractions,
  // negative, strings or unset. They also put case and default outside a switch, and break,
  // continue and exit at the top level. One puts a case inside a nested block of a switch, and
  // others make script calls that recurse, nest, change the arguments or fail partway.
  const char* const programs[] = {
      "a = 0; if (-1) a = 1",
      "a = 0; if (0.5) a = 1 else a = 2",
      "if (\"a\") x = 1",
      "var c; if (c) x = 1",
      "n = 0; repeat (2.5) n += 1",
      "n = 0; repeat (3.5) n += 1",
      "n = 0; repeat (-1) n += 1",
      "repeat (\"3\") {}",
      "var c; repeat (c) {}",
      "n = 0; while (n < 10) n += 3",
      "while (\"a\") {}",
      "n = 0; while (true) { n += 1; if (n == 3) break; }",
      "n = 0; k = 0; while (n < 5) { n += 1; if (n mod 2) continue; k += 1 }",
      "n = 0; do n += 1 until n >= 4",
      "do {} until \"a\"",
      "n = 0; do { n += 1; if (n > 2) break } until false",
      "n = 0; do { n += 1; if (n < 3) continue; exit } until false; n = 9",
      "s = 0; for (i = 0; i < 5; i += 1) s += i",
      "for (i = 0; \"s\"; i += 1) {}",
      "s = 0; for (i = 0; i < 5; i += 1) { if (i == 1) continue; if (i == 3) break; s += i }",
      "for (i = 0; i < 3; i = i / 0) {}",
      "z = 0; for (i = 1 / z; i < 3; i += 1) {}",
      "var i; for (i = 0; i < 3; i += 1) exit; a = 1",
      "a = 0; switch (2) { case 1: a = 1; case 2: a = 2; case 3: a = 3; break; case 4: a = 4 }",
      "x = 1; switch (x) { default: a = 0; case 1: a = 1 }",
      "a = 0; switch (1.00000000000001) { case 1: a = 1 }",
      "a = 0; switch (\"a\") { case \"A\": a = 1; break; case \"a\": a = 2 }",
      "a = 0; switch (1) { case \"1\": a = 1 }",
      "a = 0; switch (9) { case 1: a = 1; default: a = 5; case 9: a = 9 }",
      "n = 0; for (i = 0; i < 3; i += 1) switch (i) { case 1: continue; default: n += 1 }",
      "switch (1) { case b: a = 1 }",
      "switch (c) { case 1: a = 1 }",
      "a = 0; switch (3) { case 1: a = 1 }",
      "switch (1) { case 1: exit; } a = 2",
      "switch (1) { case 1: if (true) { case 2: a = 1 } }",
      "case 1: a = 1",
      "default: a = 1",
      ";",
      "a = 1; ;",
      "if (true) ; else a = 1",
      "a = 1; exit; a = 2",
      "break; x = 1",
      "continue",
      "exit",
      "x = 5;",
      "x = 5; return x + 1; x = 9",
      "x = 5; echo(\"e\")",
      "a = 1; for (i = 0; i < 3; i += 1) {}",
      "var v;",
      "",
      "return b",
      "a = 1; return a + b",
      "var v; return v",
      "a = f() && t(); b = t() || f(); echo(1, \"s\", a + b)",
      "echo(echo(1), echo(2, echo(3)), echo())",
      "echo(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16)",
      "a = echo(b)",
      "a = echo(1, echo(2), b, echo(3))",
      "echo(\"x\" + \"y\"); a = 1; echo(a)",
      "a = scr_twice(21); b = scr_args(1, \"two\"); c = scr_last(41); d = argument0",
      "a = scr_fib(10)",
      "a = scr_outer()",
      "a = 1; b = scr_fail(); c = 2",
      "scr_fail()",
      "var v; v = 3; a = scr_locals(v); b = v",
      "a = scr_twice(scr_twice(scr_twice(1)))",
      "a = scr_args(scr_args(1, 2), scr_twice(3), 4)",
  };
  for (const char* program : programs)
    ExpectSameInBothForms(program);
}

TEST_F(LoweredFormTest, WithAgreesOverListsThatChangeUnderIt) {
  // kill and spawn change the room while with walks it, killing a later instance, killing instance
  // 0 while it runs first, or spawning new ones. Other programs leave a with through break,
  // continue, exit or a division error, nest with inside with, or name numbers that match no live
  // instance.
  const char* const programs[] = {
      ("with (self) a = 1; with (other) b = 2; with (noone) c = 3; with (all) d = 4; "
       "with (0) e = 5; with (3) f = 6; with (100000) g = 7; with (-6) h = 8; with (-9) i = 9"),
      "with (local) a = 1",
      "with (global) a = 1",
      "with (\"a\") a = 1",
      "with (b) a = 1",
      "with (100001) a = 1",
      "with (100002) a = 1",
      "with (7) a = 1",
      "n = 0; while (true) { n += 1; with (self) break; }",
      "n = 0; repeat (3) { with (self) { continue; n = 100 } n += 1 }",
      "n = 0; repeat (2) { with (all) break; n += 1 }",
      "n = 0; with (all) exit; n = 5",
      "var v; v = 1; with (all) v += 1; a = v",
      "n = 0; with (all) { n = other.n + 1; tag = other.x }",
      "c = 0; with (all) if (x > 10) { other.c = x; break; }",
      "with (other) seen = other.x",
      "p = 0; all.p = 0; with (all) with (all) p += 1",
      "with (all) with (other) q = x",
      "with (all) { kill(2); n = 1 }",
      "with (all) { kill(0); n = x }",
      "with (0) { kill(2); m = 1 }",
      "with (all) { spawn(0); n = 1 }",
      "with (0) { spawn(0); m = x }",
      "with (all) { if (x == 20) exit; n = 1 }",
      "z = 0; with (all) { n = 1; if (x == 20) q = 1 / z }",
      "with (all) continue; a = 1",
      "a = all.x; b = (3).x; c = (100002).x; d = other.x",
      "all.y = 1; (3).z = 2; (100001).w = 3; (100009).w = 4",
      "v = (100001).x",
      "with (all) { var t; t = x; s = t * 2 }",
  };
  for (const char* program : programs)
    ExpectSameInBothForms(program);
}

TEST_F(LoweredFormTest, ExpressionCodesAgree) {
  // Each text is compiled as an expression rather than a program, and the empty text is among
  // them.
  for (const char* expression : {"1 + a", "x", "x * 2 + other.x", "echo(3)", "b[2]", "1 / x",
                                 "scr_twice(x)", "\"s\" + x", "all.x", ""}) {
    ExpectSameInBothForms(expression, true);
  }
}

// Under every nesting bound both forms fail at the same node with the same effects before it;
// script calls add their depth to the caller's.
TEST_F(LoweredFormTest, DepthBoundsAgree) {
  // The programs nest expressions, with blocks, switch cases, array indexes and script calls,
  // ending with one whose recursion never stops.
  const char* const programs[] = {
      "a = 1; with (self) with (self) { b = a + (a + (a + 1)); with (all) c = echo(echo(b)) }",
      "switch (1) { case 1 + (2 * 3): a = 1; case 1: b = 2 }",
      "var v; v[1 + (2 + 3)] = (4 + (5 + 6)); a = v[6]",
      "a = scr_fib(5)",
      "a = scr_twice(scr_twice(1 + (2 + 3)))",
      "a = scr_forever(0)",
  };
  for (const char* program : programs) {
    const CCode& code = Compile(program, false);
    // Each bound gets one run per form, cold only and with missing reads not zero. The bound stays
    // set on the interpreter for both runs.
    for (const int bound : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 15, 20, 30, 40, 60, 100}) {
      interpreter_.SetMaxRunDepth(bound);
      const RunRecord reference = RunOnce(code, ExecutionForm::TreeWalker, false);
      const RunRecord lowered = RunOnce(code, ExecutionForm::Lowered, false);
      EXPECT_EQ(lowered, reference) << program << " with bound " << bound;
    }
  }
}

// The depth a code reaches, as the lowering counts it, is the smallest bound under which the
// tree walker runs it (for codes that run every node), so the lowered form runs exactly the
// codes that cannot fail on depth.
TEST_F(LoweredFormTest, LoweringCountsTheDepthTheTreeWalkerReaches) {
  const char* const programs[] = {
      "a = 1",
      "a = 1 + 2 * b",
      "a[1] = 2",
      "a = (1 + b).c",
      "echo(1, echo(2, echo(3)))",
      "with (self) with (self) a = 1",
      "if (1) { while (false) {} a = 1 } else b = 2",
      "k = 0; switch (5) { case 1: a = 1; case 2 + (3 + k): }",
      "for (i = 0; i < 1; i += 1) { a = -i }",
      "repeat (1) do a = 1 until true",
      "return 1 + (2 + (3 + b))",
      "globalvar g; var v; exit",
  };
  for (const char* program : programs) {
    const CCode& code = Compile(program, false);
    interpreter_.SetExecutionForm(ExecutionForm::TreeWalker);
    // Raises the bound from 1 until a tree-walker run either succeeds or fails with a message
    // other than kRunTooDeepMessage. That bound is the smallest one under which depth does not
    // stop the code.
    int smallest = 1;
    for (;; ++smallest) {
      interpreter_.SetMaxRunDepth(smallest);
      ResetState();
      RValue result;
      if (interpreter_.RunCode(InstanceRef{nullptr, 0}, InstanceRef{nullptr, 2}, code, result) ||
          interpreter_.Pending().message != kRunTooDeepMessage) {
        break;
      }
    }
    // The lowered form is read from the compiled code itself, and its maxDepth must equal the
    // bound just found.
    ASSERT_NE(code.Lowered(), nullptr);
    EXPECT_EQ(code.Lowered()->maxDepth, smallest) << program;
  }
}

}  // namespace
}  // namespace vrun
