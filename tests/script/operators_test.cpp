// Operators on values: results by kind, the comparison tolerance, division rules, saturating
// bitwise work, and the exact message of every misuse.
#include "script/operators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace vrun {
namespace {

// Positive infinity, used to show that infinite reals still compare and that they clamp when
// turned into 64-bit integers.
constexpr double kInf = std::numeric_limits<double>::infinity();
// A NaN operand: in these cases it makes both == and != give 0, counts as false, and reads as 0
// wherever an integer is taken from it.
const double kNaN = std::nan("");

// R and S build reals and strings so that each table row fits on one line.
RValue R(double real) {
  return RValue::Real(real);
}
RValue S(const char* text) {
  return RValue::String(text);
}

// Reals print through std::to_string with six decimals and strings print in quotes; the text only
// appears in trace output, to tell which row failed.
std::string Describe(const RValue& v) {
  return v.IsReal() ? std::to_string(v.real) : "\"" + v.text.Str() + "\"";
}

// One row of a table: ApplyBinary writes its result into its left operand, so expected holds both
// the kind and the payload that left must end with.
struct BinaryCase {
  RValue left;
  Operator op;
  RValue right;
  RValue expected;
};

void ExpectBinary(const BinaryCase& c) {
  // The case is const and ApplyBinary changes its left argument in place, so each run works on a
  // fresh copy.
  RValue left = c.left;
  OperatorError error = ApplyBinary(c.op, left, c.right);
  // The trace is set before the assertions, so every failure below names the operands; the
  // operator is shown by its integer code.
  SCOPED_TRACE(Describe(c.left) + " op " + std::to_string(static_cast<int>(c.op)) + " " +
               Describe(c.right));
  // ASSERT ends this row on an error, so the checks below never compare against a left value the
  // failed call left untouched.
  ASSERT_EQ(error, OperatorError::None) << OperatorErrorMessage(error);
  EXPECT_EQ(left.kind, c.expected.kind);
  if (c.expected.IsReal()) {
    // The comparison is exact, with no tolerance, even though the comparison operators inside use
    // one.
    EXPECT_EQ(left.real, c.expected.real);
    // EXPECT_EQ alone passes -0.0 because -0.0 == 0.0; this line catches it, for example -1 div 2
    // truncating to -0 or -4 mod 2 giving -0.
    EXPECT_FALSE(std::signbit(left.real) && left.real == 0.0) << "negative zero";
  } else {
    EXPECT_EQ(left.text.Str(), c.expected.text.Str());
  }
}

// 0.1 + 0.2 is about 5.6e-17 away from 0.3 yet compares equal, and 1 against 1.00000000000001
// (1e-14 apart) counts as equal, so < and > give 0 while <= and >= give 1. At 2e-13 apart the
// values are unequal, so the tolerance lies between those two gaps.
TEST(Operators, ComparisonsUseTheToleranceOnReals) {
  // Assign inside an expression compares like Equal. NaN fails both == and !=. Infinity still
  // orders above 1e308.
  const BinaryCase cases[] = {
      {R(0.1 + 0.2), Operator::Equal, R(0.3), R(1)},
      {R(1), Operator::Equal, R(1.0000000000002), R(0)},
      {R(1), Operator::LessEqual, R(1.00000000000001), R(1)},
      {R(1), Operator::GreaterEqual, R(1.00000000000001), R(1)},
      {R(1), Operator::Less, R(1.00000000000001), R(0)},
      {R(1.00000000000001), Operator::Greater, R(1), R(0)},
      {R(1), Operator::NotEqual, R(1.00000000000001), R(0)},
      {R(1), Operator::NotEqual, R(1.0000000000002), R(1)},
      {R(1), Operator::Less, R(1.0000000000002), R(1)},
      {R(2), Operator::Greater, R(1), R(1)},
      {R(1), Operator::Assign, R(1), R(1)},  // `=` in an expression compares
      {R(kNaN), Operator::Equal, R(kNaN), R(0)},
      {R(kNaN), Operator::NotEqual, R(1), R(0)},
      {R(kInf), Operator::Greater, R(1e308), R(1)},
  };
  for (const auto& c : cases)
    ExpectBinary(c);
}

// Strings compare byte by byte with no case folding: "B" (0x42) sorts below "a" (0x61), a prefix
// sorts below the longer text, and 0xE9 sorts above 'z' (0x7A) only because the bytes are read as
// unsigned.
TEST(Operators, ComparisonsOfStringsAreOrdinalAndCaseSensitive) {
  const BinaryCase cases[] = {
      {S("abc"), Operator::Less, S("abd"), R(1)},
      {S("a"), Operator::Less, S("ab"), R(1)},
      {S("B"), Operator::Less, S("a"), R(1)},
      {S("a"), Operator::Equal, S("A"), R(0)},
      {S(""), Operator::Equal, S(""), R(1)},
      {S("ab"), Operator::GreaterEqual, S("ab"), R(1)},
      {S("ab"), Operator::Greater, S("ab"), R(0)},
      {S("\xE9"), Operator::Greater, S("z"), R(1)},  // bytes compare unsigned
      {S("x"), Operator::NotEqual, S("y"), R(1)},
  };
  for (const auto& c : cases)
    ExpectBinary(c);
}

// Only real * string repeats text, and its count is rounded half to even: 2.5 gives two copies and
// 3.5 gives four. A zero, negative or NaN count gives the empty string.
TEST(Operators, ArithmeticResults) {
  // div truncates toward zero (-7 div 2 = -3.5 becomes -3), and 1e300 div 1e-10 must equal the
  // truncated quotient itself, so large quotients are not squeezed into an integer type. mod takes
  // the dividend's sign: -7 mod 3 = -1, 7 mod -3 = 1, and 5.5 mod 2 = 1.5.
  const BinaryCase cases[] = {
      {R(2), Operator::Plus, R(3), R(5)},
      {S("a"), Operator::Plus, S("b"), S("ab")},
      {S(""), Operator::Plus, S(""), S("")},
      {R(2), Operator::Minus, R(3), R(-1)},
      {R(2), Operator::Multiply, R(3), R(6)},
      {R(3), Operator::Multiply, S("ab"), S("ababab")},
      {R(2.5), Operator::Multiply, S("x"), S("xx")},
      {R(3.5), Operator::Multiply, S("x"), S("xxxx")},
      {R(0), Operator::Multiply, S("x"), S("")},
      {R(-2), Operator::Multiply, S("x"), S("")},
      {R(kNaN), Operator::Multiply, S("x"), S("")},
      {R(1), Operator::Divide, R(4), R(0.25)},
      {R(1), Operator::Divide, R(-0.0000001), R(-10000000)},
      {R(7), Operator::IntDivide, R(2), R(3)},
      {R(-7), Operator::IntDivide, R(2), R(-3)},
      {R(7), Operator::IntDivide, R(-2), R(-3)},
      {R(-1), Operator::IntDivide, R(2), R(0)},
      {R(1e300), Operator::IntDivide, R(1e-10), R(std::trunc(1e300 / 1e-10))},
      {R(7), Operator::Modulo, R(3), R(1)},
      {R(-7), Operator::Modulo, R(3), R(-1)},
      {R(7), Operator::Modulo, R(-3), R(1)},
      {R(5.5), Operator::Modulo, R(2), R(1.5)},
      {R(-4), Operator::Modulo, R(2), R(0)},
  };
  // Each row goes through ExpectBinary, which also rejects the negative zeros that -1 div 2 and -4
  // mod 2 would produce.
  for (const auto& c : cases)
    ExpectBinary(c);
}

// The logical operators test truth with a 0.5 threshold, so 2 && 0.5 gives 1, 1 && 0.4 gives 0,
// and -1 counts as false. Bitwise operands become 64-bit integers first, and 2.5 becomes 2 (BitNot
// 2.5 = -3 below agrees with this).
TEST(Operators, LogicalAndBitwiseResults) {
  // -1 & 255 = 255 shows two's complement on 64 bits. -1 >> 60 = 15 shows an unsigned shift (2^64
  // - 1 shifted by 60 leaves 15). 1 << 63 gives -2^63, and counts from 64 to 127 give 0.
  const BinaryCase cases[] = {
      {R(2), Operator::And, R(0.5), R(1)},
      {R(1), Operator::And, R(0.4), R(0)},
      {R(0.4), Operator::Or, R(0.3), R(0)},
      {R(0.4), Operator::Or, R(0.5), R(1)},
      {R(1), Operator::Xor, R(1), R(0)},
      {R(1), Operator::Xor, R(0), R(1)},
      {R(-1), Operator::Or, R(0), R(0)},
      {R(5), Operator::BitOr, R(2.5), R(7)},
      {R(6), Operator::BitAnd, R(3), R(2)},
      {R(6), Operator::BitXor, R(3), R(5)},
      {R(-1), Operator::BitAnd, R(255), R(255)},
      {R(1), Operator::ShiftLeft, R(3), R(8)},
      {R(-1), Operator::ShiftRight, R(60), R(15)},
      {R(1), Operator::ShiftLeft, R(63), R(-9223372036854775808.0)},
      {R(1), Operator::ShiftLeft, R(64), R(0)},
      {R(1), Operator::ShiftLeft, R(127), R(0)},
      {R(-1), Operator::ShiftRight, R(64), R(0)},
      // Counts outside 0..127 and operands beyond 64 bits: saturated, never undefined.
      {R(1), Operator::ShiftLeft, R(-1), R(0)},
      {R(8), Operator::ShiftRight, R(-3), R(0)},
      {R(1), Operator::ShiftLeft, R(1e300), R(0)},
      {R(1), Operator::ShiftLeft, R(kNaN), R(1)},
      {R(kNaN), Operator::BitOr, R(0), R(0)},
      {R(1e300), Operator::BitOr, R(0), R(9223372036854775807.0)},
      {R(-kInf), Operator::BitOr, R(0), R(-9223372036854775808.0)},
  };
  // Negative and huge counts give 0, while a NaN count acts as 0, so 1 << NaN = 1. A NaN operand
  // becomes 0. 1e300 clamps to the int64 maximum, which turns back into the double 2^63 written as
  // 9223372036854775807.0, and -inf clamps to -2^63.
  for (const auto& c : cases)
    ExpectBinary(c);
}

TEST(Operators, ErrorsKeepTheLeftValueAndGiveTheirMessage) {
  struct Case {
    RValue left;
    Operator op;
    RValue right;
    const char* message;
  } cases[] = {
      {S("a"), Operator::Equal, R(1), "Cannot compare arguments."},
      {R(1), Operator::Less, S("a"), "Cannot compare arguments."},
      {S("a"), Operator::Plus, R(1), "Wrong type of arguments to +."},
      {R(1), Operator::Plus, S("a"), "Wrong type of arguments to +."},
      {S("a"), Operator::Minus, S("b"), "Wrong type of arguments to -."},
      {S("ab"), Operator::Multiply, R(3), "Wrong type of arguments to *."},
      {S("ab"), Operator::Multiply, S("b"), "Wrong type of arguments to *."},
      {S("a"), Operator::Divide, R(1), "Wrong type of arguments to /."},
      {R(1), Operator::IntDivide, S("a"), "Wrong type of arguments to div."},
      {R(1), Operator::Modulo, S("a"), "Wrong type of arguments to mod."},
      {R(1), Operator::Divide, R(0), "Division by 0."},
      {R(1), Operator::Divide, R(-0.0), "Division by 0."},
      {R(1), Operator::IntDivide, R(0), "Division by 0."},
      {R(1), Operator::Modulo, R(0), "Modulo by 0."},
      {S("a"), Operator::IntDivide, R(0), "Wrong type of arguments to div."},
      {S("a"), Operator::And, R(1), "Wrong type of arguments for &&."},
      {R(1), Operator::Or, S("a"), "Wrong type of arguments for ||."},
      {R(1), Operator::Xor, S("a"), "Wrong type of arguments for ^^."},
      {S("a"), Operator::BitOr, R(1), "Wrong type of arguments for |."},
      {R(1), Operator::BitAnd, S("a"), "Wrong type of arguments for &."},
      {R(1), Operator::BitXor, S("a"), "Wrong type of arguments for ^."},
      {R(1), Operator::ShiftLeft, S("a"), "Wrong type of arguments for <<."},
      {S("a"), Operator::ShiftRight, R(1), "Wrong type of arguments for >>."},
  };
  for (const auto& c : cases) {
    RValue left = c.left;
    OperatorError error = ApplyBinary(c.op, left, c.right);
    // STREQ compares the text of the messages, not their pointers.
    EXPECT_STREQ(OperatorErrorMessage(error), c.message) << Describe(c.left);
    // A failed operation must leave its left operand exactly as it was given.
    EXPECT_EQ(left, c.left);
  }
}

// Not uses the 0.5 truth threshold: !0.4 = 1, !0.5 = 0 and !-1 = 1. BitNot converts to an integer
// and then complements: ~0 = -1, 2.5 becomes 2 so ~2 = -3, and NaN becomes 0 so ~0 = -1.
TEST(Operators, UnaryOperators) {
  struct Case {
    Operator op;
    double operand;
    double expected;
  } cases[] = {
      {Operator::Not, 0.4, 1},     {Operator::Not, 0.5, 0},      {Operator::Not, -1, 1},
      {Operator::Minus, 3, -3},    {Operator::Plus, 3, 3},       {Operator::BitNot, 0, -1},
      {Operator::BitNot, 2.5, -3}, {Operator::BitNot, kNaN, -1},
  };
  for (const auto& c : cases) {
    RValue value = R(c.operand);
    ASSERT_EQ(ApplyUnary(c.op, value), OperatorError::None);
    EXPECT_EQ(value, R(c.expected)) << c.operand;
  }
  // Each unary operator refuses a string with the same message and leaves the value unchanged.
  for (Operator op : {Operator::Not, Operator::Minus, Operator::Plus, Operator::BitNot}) {
    RValue value = S("a");
    EXPECT_STREQ(OperatorErrorMessage(ApplyUnary(op, value)),
                 "Wrong type of arguments to unary operator.");
    EXPECT_EQ(value, S("a"));
  }
}

TEST(Operators, ResultsOfStringOperandsAreRealsWithoutText) {
  RValue left = S("a");
  // Equal on two strings writes the real 1 into the left operand, which loses its string kind.
  ASSERT_EQ(ApplyBinary(Operator::Equal, left, S("a")), OperatorError::None);
  EXPECT_EQ(left, R(1));
}

TEST(Operators, ValuesStayIndependentOfTheirCopies) {
  RValue original = S("ab");
  RValue copy = original;
  // Appending to the copy must not show through in the original, even if the two share character
  // storage.
  ASSERT_EQ(ApplyBinary(Operator::Plus, copy, S("c")), OperatorError::None);
  EXPECT_EQ(original.text.Str(), "ab");
  EXPECT_EQ(copy.text.Str(), "abc");
}

TEST(Operators, HugeRepetitionsAreCutInsteadOfExhaustingMemory) {
  RValue left = R(1e12);
  // A count of 1e12 would need 2e12 bytes; the result is cut to exactly kMaxOperatorStringLength
  // instead.
  ASSERT_EQ(ApplyBinary(Operator::Multiply, left, S("ab")), OperatorError::None);
  EXPECT_EQ(left.text.Size(), kMaxOperatorStringLength);
}

TEST(Operators, CodesOutsideAnArityAreRejected) {
  RValue value = R(1);
  // Each code is valid only in its own arity: Multiply has no unary form, BitNot has no binary
  // form, and 9999 is no operator at all. Each refusal returns UnknownOperator and leaves value
  // untouched.
  EXPECT_EQ(ApplyUnary(Operator::Multiply, value), OperatorError::UnknownOperator);
  EXPECT_EQ(ApplyBinary(Operator::BitNot, value, R(1)), OperatorError::UnknownOperator);
  EXPECT_EQ(ApplyBinary(static_cast<Operator>(9999), value, R(1)), OperatorError::UnknownOperator);
  EXPECT_EQ(value, R(1));
}

TEST(Operators, TruthTestStartsAtOneHalf) {
  // The threshold includes 0.5 itself. NaN is false because every comparison with it fails.
  EXPECT_TRUE(IsTrue(0.5));
  EXPECT_FALSE(IsTrue(0.49999999999));
  EXPECT_FALSE(IsTrue(-1));
  EXPECT_FALSE(IsTrue(kNaN));
}

}  // namespace
}  // namespace vrun
