// A function table with every built-in family registered, and calls by name that capture the
// run-time errors the functions report.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "builtins/register_all.h"
#include "script/function_registry.h"
#include "script/runtime_errors.h"

namespace vrun::testing {

// An argument written as a number or a text literal.
struct Arg {
  RValue value;
  // Implicit so that a braced list of plain literals, such as {1, "a"}, converts straight into
  // Call's argument list.
  Arg(double number) : value(RValue::Real(number)) {}                   // NOLINT: literal arguments
  Arg(int number) : value(RValue::Real(number)) {}                      // NOLINT
  Arg(const char* text) : value(RValue::String(text)) {}                // NOLINT
  Arg(std::string_view text) : value(RValue::String(RString(text))) {}  // NOLINT
  Arg(const std::string& text) : Arg(std::string_view(text)) {}         // NOLINT
};

// Owns a table with every built-in registered; registration problems go to problems, and each
// reported run-time error message is appended to errors.
class BuiltinHarness {
 public:
  BuiltinHarness()
      : capture_([this](std::string_view message, bool fatal) {
          errors.emplace_back(message);
          // A fatal message is still recorded in errors, and the current test also fails.
          if (fatal) ADD_FAILURE() << "unexpected fatal error: " << message;
        }) {
    problems = RegisterAllBuiltins(table);
  }

  RValue Call(std::string_view name, std::initializer_list<Arg> args) {
    const int index = table.Find(name);
    if (index < 0) {
      ADD_FAILURE() << "no built-in function " << name;
      // The default RValue lets the calling test go on after the failure.
      return {};
    }
    const int expected = table.ArgumentCount(index);
    // kAnyArgumentCount skips the check, and a mismatch is only reported: the call still runs with
    // the given arguments.
    if (expected != kAnyArgumentCount && expected != static_cast<int>(args.size())) {
      ADD_FAILURE() << name << " takes " << expected << " arguments, not " << args.size();
    }
    std::array<RValue, kMaxCallArguments> slots;
    // count, not the array size, tells the function how many leading slots hold arguments.
    int count = 0;
    for (const Arg& arg : args)
      slots[static_cast<std::size_t>(count++)] = arg.value;
    return table.Call(index, BuiltinCall{nullptr, nullptr, count, slots.data()});
  }

  double Real(std::string_view name, std::initializer_list<Arg> args) {
    const RValue result = Call(name, args);
    // A wrong type fails the expectation, but the real field is still returned.
    EXPECT_TRUE(result.IsReal()) << name << " gave a string";
    return result.real;
  }

  std::string Text(std::string_view name, std::initializer_list<Arg> args) {
    const RValue result = Call(name, args);
    EXPECT_TRUE(result.IsString()) << name << " gave a real";
    return result.text.Str();
  }

  FunctionTable table;
  std::vector<std::string> problems;
  std::vector<std::string> errors;

 private:
  ScopedRuntimeErrorHandler capture_;
};

}  // namespace vrun::testing
