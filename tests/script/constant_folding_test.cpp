// The tree pass after parsing: `var` names becoming local references in source order, fixed
// selectors for constant selectors, and folding of constant operands with the operators' own
// error messages.
#include "script/constant_folding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_code_names.h"
#include "script/operators.h"

namespace vrun {
namespace {

using testing::CompileOutcome;
using testing::CompileText;
using testing::ExpectShapes;
using testing::ShapeCase;

TEST(ConstantFolding, LocalsAndSelectors) {
  const std::vector<ShapeCase> cases = {
      // A name used before its `var` stays an instance variable.
      {"a = 1; var a; a = 2;", "(block (= -6.a 1) (var a) (= -7.a 2))"},
      {"var a; a[2] = a[1, b]", "(block (var a) (= (var a -7 2) (var a -7 1 -6.b)))"},
      {"var a; a.b = 1", "(block (var a) (= (var b -7.a) 1))"},
      {"globalvar g; g = 1", "(block (globalvar g) (= -6.g 1))"},
      {"var a; { var b; } b = a", "(block (var a) (block (var b)) (= -7.b -7.a))"},
      {"other.x = global.y", "(block (= -2.x -5.y))"},
      {"obj_ball.speed = 3", "(block (= 3.speed 3))"},
      {"(100001).x = 1", "(block (= 100001.x 1))"},
      {"(100000 + 1).x = 1", "(block (= 100001.x 1))"},
      {"(2.5).x = 1; (3.5).x = 1", "(block (= 2.x 1) (= 4.x 1))"},
      {"a.x = 1", "(block (= (var x -6.a) 1))"},
      {"other.x[1] = 0", "(block (= (var x -2 1) 0))"},
  };
  ExpectShapes(cases, false);
}

TEST(ConstantFolding, FoldsConstantOperands) {
  const std::vector<ShapeCase> cases = {
      {"1 + 2 * 3", "7"},
      {"-2 * 3", "-6"},
      {"-(2 + 3)", "-5"},
      {"not 0", "1"},
      {"~0", "-1"},
      {"+2", "2"},
      {"7 div 2 + 7 mod 3", "4"},
      {"\"a\" + \"b\"", "\"ab\""},
      {"1 < 2 && 3 == 3", "1"},
      {"2 = 2", "1"},
      {"1 << 4 | 1", "17"},
      {"a + 1 * 2", "(+ -6.a 2)"},
      {"1 + a + 2", "(+ (+ 1 -6.a) 2)"},
      {"-a", "(- -6.a)"},
      {"f(1 + 1)", "(call f 2)"},
  };
  ExpectShapes(cases, true);
}

TEST(ConstantFolding, ConstantExpressionKeepsItsValue) {
  testing::FakeCodeNames names;
  CCode code("(1 + 2) * \"ab\"", true);
  CompileError error;
  ASSERT_TRUE(code.Compile(names, names, error)) << error.message;
  EXPECT_EQ(code.Kind(), CodeKind::ConstantExpression);
  EXPECT_EQ(code.ConstantValue(), RValue::String("ababab"));
}

// Operator errors point at the right operand (the operand of a unary operator).
struct ErrorCase {
  std::string text;
  std::string message;
  std::int32_t position;
};

TEST(ConstantFolding, ErrorsStopTheCompile) {
  const std::vector<ErrorCase> cases = {
      {"x = 1/0", "Division by 0.", 7},
      {"x = 1 mod 0", "Modulo by 0.", 11},
      {"x = 2 + 3 div 0", "Division by 0.", 15},
      {"x = \"a\" - 1", OperatorErrorMessage(OperatorError::SubtractType), 11},
      {"x = -\"a\"", OperatorErrorMessage(OperatorError::UnaryType), 6},
      {"x = 1 < \"a\"", OperatorErrorMessage(OperatorError::Compare), 9},
      {"\"s\".x = 1", "Left hand side must be a real value.", 5},
      {"x = (\"s\" + \"t\").y", "Left hand side must be a real value.", 17},
      // Folding walks in source order: the first error is the one reported.
      {"x = 1/0; y = 1 mod 0", "Division by 0.", 7},
  };
  for (const ErrorCase& c : cases) {
    const CompileOutcome outcome = CompileText(c.text);
    EXPECT_FALSE(outcome.ok) << c.text << " compiled to " << outcome.tree;
    EXPECT_EQ(outcome.error.message, c.message) << c.text;
    EXPECT_EQ(outcome.error.position, c.position) << c.text;
  }
  EXPECT_TRUE(CompileText("x = 1/y").ok);
}

}  // namespace
}  // namespace vrun
