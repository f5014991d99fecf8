// The parser: tree shapes of every statement and expression form, precedence, the program and
// expression rules, every syntax error with its message and position, and bounded nesting.
#include "script/parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_code_names.h"
#include "script/code_position.h"

namespace vrun {
namespace {

using testing::CompileOutcome;
using testing::CompileText;
using testing::ExpectShapes;
using testing::ShapeCase;

// Rows are parsed as programs. Semicolons between statements are optional, := acts as =, and a = b
// = c nests to the right. A single outer brace block merges into the top block, but a nested one
// stays. Trailing commas are accepted in calls and var lists, ; stays as an empty statement, and
// case and default labels sit flat in the switch body.
TEST(Parser, StatementShapes) {
  ExpectShapes(
      {
          {"", "empty"},
          {"x = 1", "(block (= -6.x 1))"},
          {"x := 1; x += 2; x -= 3", "(block (= -6.x 1) (+= -6.x 2) (-= -6.x 3))"},
          {"x *= 1 x /= 2 x |= 3 x &= 4 x ^= 5",
           "(block (*= -6.x 1) (/= -6.x 2) (|= -6.x 3) (&= -6.x 4) (^= -6.x 5))"},
          {"a = b = c", "(block (= -6.a (= -6.b -6.c)))"},
          {"{ x = 1; }", "(block (= -6.x 1))"},
          {"begin x = 1 end", "(block (= -6.x 1))"},
          {"x = 1; { y = 2; }", "(block (= -6.x 1) (block (= -6.y 2)))"},
          {"if a then b = 1 else b = 2", "(block (if -6.a (= -6.b 1) (= -6.b 2)))"},
          {"if (a) {b = 1}", "(block (if -6.a (block (= -6.b 1))))"},
          {"if (a) b = 1; else b = 2;", "(block (if -6.a (= -6.b 1) (= -6.b 2)))"},
          {"while a do b += 1", "(block (while -6.a (+= -6.b 1)))"},
          {"while (a) b += 1", "(block (while -6.a (+= -6.b 1)))"},
          {"do x -= 1 until x < 0", "(block (do (-= -6.x 1) (< -6.x 0)))"},
          {"for (i = 0 i < 10 i += 1) x += i",
           "(block (for (= -6.i 0) (< -6.i 10) (+= -6.i 1) (+= -6.x -6.i)))"},
          {"for (i = 0; i < 10; i += 1;) {}",
           "(block (for (= -6.i 0) (< -6.i 10) (+= -6.i 1) block))"},
          {"repeat 3 x *= 2", "(block (repeat 3 (*= -6.x 2)))"},
          {"with (other) { x = 1 }", "(block (with -2 (block (= -6.x 1))))"},
          {"with obj_ball do speed = 0", "(block (with 3 (= -6.speed 0)))"},
          {"switch (k) { case 1: x = 1; break; default: exit }",
           "(block (switch -6.k (case 1) (= -6.x 1) break default exit))"},
          {"case 2: default:", "(block (case 2) default)"},
          {"return a + 1; continue; break", "(block (return (+ -6.a 1)) continue break)"},
          {"var a b, c; globalvar g,", "(block (var a b c) (globalvar g))"},
          {"f(1,)", "(block (call f 1))"},
          {"f() g() two(1, 2)", "(block (call f) (call g) (call two 1 2))"},
          {";", "(block ;)"},
          {";; x = 1", "(block ; (= -6.x 1))"},
          {"if (c) ; else x = 1", "(block (if -6.c ; (= -6.x 1)))"},
      },
      false);
}

// Rows are parsed as single expressions. Postfix . and [] bind tighter than unary minus, and unary
// binds tighter than binary. &&, || and ^^ share one left-associative level. Comparisons,
// including = and <> (shown as !=), sit below |, and | sits below << and >>. + binds tighter than
// >>, and div, mod and / share one level. a[] with no index is plain a, and "a 2" keeps only a.
TEST(Parser, ExpressionShapesAndPrecedence) {
  ExpectShapes(
      {
          {"-a * b", "(* (- -6.a) -6.b)"},
          {"!a == b", "(== (! -6.a) -6.b)"},
          {"not a and ~b", "(&& (! -6.a) (~ -6.b))"},
          {"+a", "(+ -6.a)"},
          {"- - a", "(- (- -6.a))"},
          {"-a.b", "(- (var b -6.a))"},
          {"a + b * c - d", "(- (+ -6.a (* -6.b -6.c)) -6.d)"},
          {"a || b && c ^^ d", "(^^ (&& (|| -6.a -6.b) -6.c) -6.d)"},
          {"a < b | c", "(< -6.a (| -6.b -6.c))"},
          {"a = b <> c", "(!= (= -6.a -6.b) -6.c)"},
          {"a | b << c", "(| -6.a (<< -6.b -6.c))"},
          {"a >> 1 + b", "(>> -6.a (+ 1 -6.b))"},
          {"a div b mod c / d", "(/ (mod (div -6.a -6.b) -6.c) -6.d)"},
          {"(a + b) * c", "(* (+ -6.a -6.b) -6.c)"},
          {"a.b.c", "(var c (var b -6.a))"},
          {"f(3).x", "(var x (call f 3))"},
          {"(a).x", "(var x -6.a)"},
          {"a[1] + a[i, j] + a[]", "(+ (+ (var a -6 1) (var a -6 -6.i -6.j)) -6.a)"},
          {"a.b[2]", "(var b -6.a 2)"},
          {"two(a, f(b,))", "(call two -6.a (call f -6.b))"},
          {"a 2", "-6.a"},
      },
      true);
}

TEST(Parser, ExpressionCodeKinds) {
  // An empty expression compiles to the constant 0.
  const CompileOutcome empty = CompileText("", true);
  EXPECT_EQ(empty.tree, "0");
  EXPECT_EQ(empty.kind, CodeKind::ConstantExpression);
  // Text after the first expression is ignored, so "1 2" is the constant 1.
  const CompileOutcome trailing = CompileText("1 2", true);
  EXPECT_EQ(trailing.tree, "1");
  EXPECT_EQ(trailing.kind, CodeKind::ConstantExpression);
  EXPECT_EQ(CompileText("a + 1", true).kind, CodeKind::Expression);
  EXPECT_EQ(CompileText("x = 1", false).kind, CodeKind::Program);
}

// asExpression defaults to false, so most rows compile as programs.
struct ErrorCase {
  std::string text;
  std::string message;
  std::int32_t position;
  bool asExpression = false;
};

TEST(Parser, SyntaxErrors) {
  // The end-of-code token stands 4 characters past the text's length.
  const std::vector<ErrorCase> cases = {
      {"x = @", "Unexpected symbol.", 5},
      {"x = foo(1)", "Unknown function or script: foo", 5},
      {"{ x = 1", "Symbol } expected.", 11},
      {"switch (k) { case 1:", "Symbol } expected.", 24},
      {"do x = 1", "Keyword until expected.", 12},
      {"do x = 1 while", "Keyword until expected.", 10},
      {"for i = 0", "Symbol ( expected.", 5},
      {"for (i = 0; i < 1; i += 1 x = 1", "Symbol ) expected.", 27},
      {"x = (1", "Symbol ) expected.", 10},
      {"switch x case", "Symbol { expected.", 10},
      {"case 1 x", "Symbol : expected.", 8},
      {"default x", "Symbol : expected.", 9},
      {"if (a)", "Unexpected end of code reached.", 10},
      {"while (a) {} repeat 2", "Unexpected end of code reached.", 25},
      {"{ x = 1; } y = 2;", "Program ends before end of the code.", 12},
      {"var a, x", "Cannot redeclare a builtin variable.", 8},
      {"globalvar speed", "Cannot redeclare a builtin variable.", 11},
      {"1 = 2", "Variable name expected.", 3},
      {"100001.x = 1", "Variable name expected.", 8},
      {"x = a.(b)", "Variable name expected.", 7},
      {"f(1).x = 2", "Unexpected symbol in expression.", 5},
      {"x", "Assignment operator expected.", 5},
      {"x + 1", "Assignment operator expected.", 3},
      {"a.b == 1", "Assignment operator expected.", 5},
      {"f(1 2)", "Symbol , or ) expected.", 5},
      {"f(1", "Symbol ) expected.", 7},
      {"f(1,", "Symbol ) expected.", 8},
      {"g(1)", "Wrong number of arguments to function or script.", 8},
      {"two(1)", "Wrong number of arguments to function or script.", 10},
      {"f(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17)",
       "Wrong number of arguments to function or script.", 48},
      {"a[1 2] = 0", "Symbol , or ] expected.", 5},
      {"x = a[1", "Symbol ] expected.", 11},
      {"x = a[", "Symbol ] expected.", 10},
      {"a[1,2,3] = 0", "Only 1- and 2-dimensional arrays are supported.", 7},
      {"x = )", "Unexpected symbol in expression.", 5},
      {"x = a[1,]", "Unexpected symbol in expression.", 9},
      {"}", "Unexpected symbol in expression.", 1},
      {"if", "Unexpected symbol in expression.", 6},
      {"*", "Unexpected symbol in expression.", 1, true},
  };
  // Positions are 1-based offsets of the offending token: in "x = @" the @ sits at offset 4, so 5
  // is reported. Errors found at the end take the end-of-code position: "{ x = 1" has 7
  // characters, so 11 is reported. Argument counts are checked after the closing parenthesis, so
  // "g(1)", 4 characters long, reports 8.
  for (const ErrorCase& c : cases) {
    const CompileOutcome outcome = CompileText(c.text, c.asExpression);
    EXPECT_FALSE(outcome.ok) << c.text << " compiled to " << outcome.tree;
    EXPECT_EQ(outcome.error.message, c.message) << c.text;
    EXPECT_EQ(outcome.error.position, c.position) << c.text;
  }
}

// Sixteen arguments pass, while the seventeen-argument row in SyntaxErrors fails; that places the
// limit at 16.
TEST(Parser, SixteenArgumentsAreAccepted) {
  EXPECT_TRUE(CompileText("f(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16)").ok);
}

// Each text nests its tree about 50000 to 200000 levels deep: through parentheses, braces, unary
// minus, call arguments, chained ifs, left-associative chains of + (and of alternating * and and),
// and member chains. Each must stop with kTooDeepMessage at a located position instead of
// exhausting the stack.
TEST(Parser, DeepNestingEndsInAnErrorNotACrash) {
  const std::string depth(200000, '(');
  const std::vector<std::string> deep = {
      "x = " + depth + "1" + std::string(200000, ')'),
      std::string(200000, '{'),
      "x = " + std::string(200000, '-') + "1",
      std::string(200000, '{') + std::string(200000, '}'),
      "f(" + std::string(200000, '(') + ")",
      [] {
        std::string text;
        for (int i = 0; i < 100000; ++i)
          text += "if a ";
        return text + "x = 1";
      }(),
      [] {
        std::string text = "x = y";
        for (int i = 0; i < 50000; ++i)
          text += "+y";
        return text;
      }(),
      [] {
        std::string text = "x = 1";
        // Alternating * and and mixes two precedence levels, so the chain crosses both while it
        // nests.
        for (int i = 0; i < 50000; ++i)
          text += i % 2 == 0 ? " * y" : " and z";
        return text;
      }(),
      [] {
        std::string text = "x = a";
        for (int i = 0; i < 50000; ++i)
          text += ".b";
        return text;
      }(),
  };
  for (const std::string& text : deep) {
    const CompileOutcome outcome = CompileText(text);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.error.message, kTooDeepMessage);
    EXPECT_GT(outcome.error.position, 0);
  }
  // Well below the bound, deep code compiles.
  const CompileOutcome nested =
      CompileText("x = " + std::string(400, '(') + "a" + std::string(400, ')'));
  // 400 parentheses leave no node of their own: the tree holds just the variable.
  EXPECT_TRUE(nested.ok) << nested.error.message;
  EXPECT_EQ(nested.tree, "(block (= -6.x -6.a))");
  EXPECT_TRUE(CompileText(std::string(400, '{') + std::string(400, '}')).ok);
  std::string chain = "x = y";
  for (int i = 0; i < 400; ++i)
    chain += "+y";
  // A 400-term chain compiles, so the depth bound lies above 400 and at or below 50000 for these
  // forms.
  EXPECT_TRUE(CompileText(chain).ok);
}

// Compile succeeds only once. A second call fails with an internal error at position 0 and leaves
// the code compiled.
TEST(Parser, RecompilingIsRefused) {
  testing::FakeCodeNames names;
  CCode code("x = 1", false);
  CompileError error;
  ASSERT_TRUE(code.Compile(names, names, error));
  EXPECT_FALSE(code.Compile(names, names, error));
  EXPECT_EQ(error.message, "Internal Error: Recompiling compiled code.");
  EXPECT_EQ(error.position, 0);
  EXPECT_TRUE(code.IsCompiled());
}

TEST(Parser, FailedCompileLeavesCodeUncompiledAndFormatsTheMessage) {
  testing::FakeCodeNames names;
  // The \r\n line break puts the error on the second line; FormatError must give the same text as
  // FormatCodeError called with the stored text.
  CCode program("x = 1\r\ny = )", false);
  CompileError error;
  EXPECT_FALSE(program.Compile(names, names, error));
  EXPECT_FALSE(program.IsCompiled());
  // The third argument of FormatCodeError is 1 for this program and 2 for the expression below.
  EXPECT_EQ(program.FormatError(error),
            FormatCodeError(program.GetText(), error.position, 1, error.message));
  CCode expression("1 +", true);
  EXPECT_FALSE(expression.Compile(names, names, error));
  EXPECT_EQ(expression.FormatError(error),
            FormatCodeError("1 +", error.position, 2, "Unexpected symbol in expression."));
}

// Every byte from 0 to 255, NUL included, must come back from GetText unchanged, so the stored
// text is not cut at NUL.
TEST(Parser, StoredTextRoundTripsEveryByte) {
  std::string text;
  for (int byte = 0; byte < 256; ++byte)
    text += static_cast<char>(byte);
  EXPECT_EQ(CCode(text, false).GetText(), text);
  int unchanged = 0;
  for (int byte = 0; byte < 256; ++byte) {
    const auto b = static_cast<unsigned char>(byte);
    // Unscramble must undo Scramble for each byte.
    EXPECT_EQ(UnscrambleCodeByte(ScrambleCodeByte(b)), b);
    if (ScrambleCodeByte(b) == b) ++unchanged;
  }
  // Fewer than 8 bytes may map to themselves, so scrambling changes nearly every byte.
  EXPECT_LT(unchanged, 8);
}

}  // namespace
}  // namespace vrun
