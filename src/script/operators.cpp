// Operator semantics. Integer work (bitwise operators and shifts) goes through the saturating
// conversions, so NaN, infinities and huge values have fixed results and no shift is undefined.
#include "script/operators.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "script/real_to_int.h"

namespace vrun {

namespace {

// Makes the value a real; dropping the text stops a value that held a string from carrying it on,
// and a value whose text is already empty is left as it is.
void SetReal(RValue& value, double real) {
  value.kind = ValueKind::Real;
  value.real = real;
  if (!value.text.Empty()) value.text = RString();
}

void SetTruth(RValue& value, bool truth) {
  SetReal(value, truth ? 1.0 : 0.0);
}

// div and mod never give a negative zero: -1 div 2 is 0, as an integer quotient would be.
double WithoutNegativeZero(double real) {
  return real == 0.0 ? 0.0 : real;
}

// Decides a comparison from left minus right, with kCompareTolerance of slack on each side: 0.1 +
// 0.2 against 0.3 differs by about 5.6e-17, so it counts as equal and not as less. Assign is
// treated as Equal because ApplyBinary sends it here.
bool Compare(Operator op, double difference) {
  switch (op) {
    case Operator::Less:
      return difference < -kCompareTolerance;
    case Operator::LessEqual:
      return difference <= kCompareTolerance;
    case Operator::Assign:
    case Operator::Equal:
      return difference > -kCompareTolerance && difference < kCompareTolerance;
    case Operator::NotEqual:
      return difference < -kCompareTolerance || difference > kCompareTolerance;
    case Operator::GreaterEqual:
      return difference >= -kCompareTolerance;
    default:  // Greater
      return difference > kCompareTolerance;
  }
}

OperatorError ApplyComparison(Operator op, RValue& left, const RValue& right) {
  // A real is never equal to or ordered against a string; even `!=` fails rather than giving 1.
  if (left.kind != right.kind) return OperatorError::Compare;
  double difference;
  if (left.IsReal()) {
    difference = left.real - right.real;
  } else {
    // Strings compare in byte order, and the order is turned into -1, 0 or 1, so the tolerance in
    // Compare has no effect on them.
    int order = left.text.View().compare(right.text.View());
    difference = order < 0 ? -1.0 : (order > 0 ? 1.0 : 0.0);
  }
  SetTruth(left, Compare(op, difference));
  return OperatorError::None;
}

// Both operands must be reals; the error is chosen by op, and any op other than And and Or is
// reported as the ^^ error.
OperatorError ApplyLogical(Operator op, RValue& left, const RValue& right) {
  if (!left.IsReal() || !right.IsReal()) {
    if (op == Operator::And) return OperatorError::AndType;
    return op == Operator::Or ? OperatorError::OrType : OperatorError::XorType;
  }
  // Each side is true at 0.5 or more, so 0.4 && 1 is 0 and 0.6 ^^ 0.4 is 1.
  bool a = IsTrue(left.real);
  bool b = IsTrue(right.real);
  SetTruth(left, op == Operator::And ? (a && b) : (op == Operator::Or ? (a || b) : (a != b)));
  return OperatorError::None;
}

OperatorError ApplyBitwise(Operator op, RValue& left, const RValue& right) {
  if (!left.IsReal() || !right.IsReal()) {
    switch (op) {
      case Operator::BitOr:
        return OperatorError::BitOrType;
      case Operator::BitAnd:
        return OperatorError::BitAndType;
      case Operator::BitXor:
        return OperatorError::BitXorType;
      case Operator::ShiftLeft:
        return OperatorError::ShiftLeftType;
      default:
        return OperatorError::ShiftRightType;
    }
  }
  // Unsigned arithmetic: shifting bits out of or into the sign is defined.
  const auto a = static_cast<std::uint64_t>(RoundToInt64(left.real));
  // The right operand or shift count is rounded the same way, but kept signed so that the shift
  // test below can reject a negative count.
  const std::int64_t b = RoundToInt64(right.real);
  std::uint64_t result = 0;
  switch (op) {
    case Operator::BitOr:
      result = a | static_cast<std::uint64_t>(b);
      break;
    case Operator::BitAnd:
      result = a & static_cast<std::uint64_t>(b);
      break;
    case Operator::BitXor:
      result = a ^ static_cast<std::uint64_t>(b);
      break;
    default:
      // Every bit is shifted out by 64 or more; a negative count shifts nothing in either.
      if (b >= 0 && b < 64) {
        // Shift right works on the unsigned pattern, so zeros come in at the top: -2 >> 1 gives a
        // large positive number, not -1.
        result = op == Operator::ShiftLeft ? a << b : a >> b;
      }
      break;
  }
  // The bit pattern is read back as signed: -1 | 0 is all ones and returns -1, and 1 << 63 sets
  // only the sign bit and gives -9223372036854775808.
  SetReal(left, static_cast<double>(static_cast<std::int64_t>(result)));
  return OperatorError::None;
}

// The joined string keeps at most kMaxOperatorStringLength bytes: all of a that fits, then as much
// of b as room is left for, so b is dropped entirely once a alone fills the limit.
RString Concatenate(std::string_view a, std::string_view b) {
  std::string joined;
  joined.reserve(std::min(a.size() + b.size(), kMaxOperatorStringLength));
  joined.append(a.substr(0, kMaxOperatorStringLength));
  joined.append(b.substr(0, kMaxOperatorStringLength - joined.size()));
  return RString(joined);
}

// Repeats text round(times) times, cut to the whole copies that fit in kMaxOperatorStringLength.
// For times 3 and "ab", length is 6: the string doubles from "ab" to "abab", then the last pass
// appends only 2 bytes to make "ababab".
RString Repeat(double times, std::string_view text) {
  const std::int64_t wanted = RoundToInt64(times);
  // A count that rounds to zero or below, or an empty text, gives the empty string; the empty-text
  // test also keeps the next line from dividing by zero.
  if (wanted <= 0 || text.empty()) return RString();
  const std::size_t fitting = kMaxOperatorStringLength / text.size();
  const std::size_t count = std::min(static_cast<std::size_t>(wanted), fitting);
  const std::size_t length = count * text.size();
  std::string repeated;
  repeated.reserve(length);
  repeated.append(text);
  // Doubling keeps long repetitions to a few large copies.
  while (repeated.size() < length) {
    repeated.append(repeated, 0, std::min(repeated.size(), length - repeated.size()));
  }
  return RString(repeated);
}

// Only + and * accept strings; every other arithmetic operator needs two reals.
OperatorError ApplyArithmetic(Operator op, RValue& left, const RValue& right) {
  const bool reals = left.IsReal() && right.IsReal();
  switch (op) {
    case Operator::Plus:
      if (reals) {
        left.real += right.real;
      } else if (left.IsString() && right.IsString()) {
        left.text = Concatenate(left.text.View(), right.text.View());
      } else {
        return OperatorError::AddType;
      }
      return OperatorError::None;
    case Operator::Minus:
      if (!reals) return OperatorError::SubtractType;
      left.real -= right.real;
      return OperatorError::None;
    case Operator::Multiply:
      if (reals) {
        left.real *= right.real;
      } else if (left.IsReal() && right.IsString()) {
        // Only real * string repeats; string * real and string * string fail with the * error.
        RString repeated = Repeat(left.real, right.text.View());
        left = RValue::String(std::move(repeated));
      } else {
        return OperatorError::MultiplyType;
      }
      return OperatorError::None;
    case Operator::Divide:
      if (!reals) return OperatorError::DivideType;
      // The divisor is tested against exact zero, not against the comparison tolerance, so 1 /
      // 1e-300 is carried out.
      if (right.real == 0.0) return OperatorError::DivisionByZero;
      left.real /= right.real;
      return OperatorError::None;
    case Operator::IntDivide:
      if (!reals) return OperatorError::DivType;
      if (right.real == 0.0) return OperatorError::DivisionByZero;
      // Kept as a double: a quotient beyond every integer type stays exact instead of wrapping.
      left.real = WithoutNegativeZero(std::trunc(left.real / right.real));
      return OperatorError::None;
    // Any op not matched above is taken as mod; ApplyBinary sends only Modulo here.
    default: {  // Mod
      if (!reals) return OperatorError::ModType;
      if (right.real == 0.0) return OperatorError::ModuloByZero;
      // The quotient is truncated toward zero, so the result keeps the sign of the left operand:
      // -7 mod 2 gives -7 - (-3 * 2) = -1, and 7 mod -2 gives 1.
      const double quotient = std::trunc(left.real / right.real);
      left.real = WithoutNegativeZero(left.real - quotient * right.real);
      return OperatorError::None;
    }
  }
}

}  // namespace

const char* OperatorErrorMessage(OperatorError error) {
  switch (error) {
    case OperatorError::None:
      return "";
    case OperatorError::UnaryType:
      return "Wrong type of arguments to unary operator.";
    case OperatorError::Compare:
      return "Cannot compare arguments.";
    case OperatorError::AndType:
      return "Wrong type of arguments for &&.";
    case OperatorError::OrType:
      return "Wrong type of arguments for ||.";
    case OperatorError::XorType:
      return "Wrong type of arguments for ^^.";
    case OperatorError::AddType:
      return "Wrong type of arguments to +.";
    case OperatorError::SubtractType:
      return "Wrong type of arguments to -.";
    case OperatorError::MultiplyType:
      return "Wrong type of arguments to *.";
    case OperatorError::DivideType:
      return "Wrong type of arguments to /.";
    case OperatorError::DivType:
      return "Wrong type of arguments to div.";
    case OperatorError::ModType:
      return "Wrong type of arguments to mod.";
    case OperatorError::DivisionByZero:
      return "Division by 0.";
    case OperatorError::ModuloByZero:
      return "Modulo by 0.";
    case OperatorError::BitOrType:
      return "Wrong type of arguments for |.";
    case OperatorError::BitAndType:
      return "Wrong type of arguments for &.";
    case OperatorError::BitXorType:
      return "Wrong type of arguments for ^.";
    case OperatorError::ShiftLeftType:
      return "Wrong type of arguments for <<.";
    case OperatorError::ShiftRightType:
      return "Wrong type of arguments for >>.";
    case OperatorError::UnknownOperator:
      return "Internal Error: Unknown operator.";
  }
  // Reached only by a value outside the enumerators, which gets the same empty message as None.
  return "";
}

OperatorError ApplyUnary(Operator op, RValue& value) {
  // The operator is checked before the operand, so an unknown operator is reported even when the
  // operand is a string.
  if (op != Operator::Not && op != Operator::Plus && op != Operator::Minus &&
      op != Operator::BitNot) {
    return OperatorError::UnknownOperator;
  }
  // Unary plus also rejects a string, although it changes nothing on a real.
  if (!value.IsReal()) return OperatorError::UnaryType;
  switch (op) {
    case Operator::Not:
      // 1 only below 0.5: NaN is neither true nor below 0.5, so !NaN is 0 like NaN itself.
      SetTruth(value, value.real < 0.5);
      break;
    case Operator::Minus:
      value.real = -value.real;
      break;
    case Operator::BitNot:
      // Rounds to a 64-bit integer and flips every bit: ~5 is -6 and ~0 is -1.
      SetReal(value, static_cast<double>(~RoundToInt64(value.real)));
      break;
    default:  // unary plus
      break;
  }
  return OperatorError::None;
}

OperatorError ApplyBinary(Operator op, RValue& left, const RValue& right) {
  switch (op) {
    // Assign is routed to the comparisons, so as a binary operator it tests equality exactly as
    // Equal does.
    case Operator::Assign:
    case Operator::Less:
    case Operator::LessEqual:
    case Operator::Equal:
    case Operator::NotEqual:
    case Operator::GreaterEqual:
    case Operator::Greater:
      return ApplyComparison(op, left, right);
    case Operator::And:
    case Operator::Or:
    case Operator::Xor:
      return ApplyLogical(op, left, right);
    case Operator::BitOr:
    case Operator::BitAnd:
    case Operator::BitXor:
    case Operator::ShiftLeft:
    case Operator::ShiftRight:
      return ApplyBitwise(op, left, right);
    case Operator::Plus:
    case Operator::Minus:
    case Operator::Multiply:
    case Operator::Divide:
    case Operator::IntDivide:
    case Operator::Modulo:
      return ApplyArithmetic(op, left, right);
    default:
      return OperatorError::UnknownOperator;
  }
}

// Only these seven compound tokens have an operator; any other token, `=` included, gives Assign.
Operator CompoundOperator(std::int32_t assignment) {
  switch (static_cast<TokenCode>(assignment)) {
    case TokenCode::AddAssign:
      return Operator::Plus;
    case TokenCode::SubtractAssign:
      return Operator::Minus;
    case TokenCode::MultiplyAssign:
      return Operator::Multiply;
    case TokenCode::DivideAssign:
      return Operator::Divide;
    case TokenCode::OrAssign:
      return Operator::BitOr;
    case TokenCode::AndAssign:
      return Operator::BitAnd;
    case TokenCode::XorAssign:
      return Operator::BitXor;
    default:
      return Operator::Assign;
  }
}

}  // namespace vrun
