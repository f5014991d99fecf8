// The unary and binary operators of the script language on RValues: the kinds each accepts,
// its result, the 1e-13 tolerance of comparisons, and the message of each misuse. Errors are
// returned, never thrown; on error the operand is left unchanged.
#pragma once

#include <cstddef>
#include <cstdint>

#include "script/token.h"
#include "script/value.h"

namespace vrun {

// Operators are the lexer's token codes, so a code-tree operator needs no translation.
using Operator = TokenCode;

enum class OperatorError : std::uint8_t {
  None,
  UnaryType,
  Compare,
  AndType,
  OrType,
  XorType,
  AddType,
  SubtractType,
  MultiplyType,
  DivideType,
  DivType,
  ModType,
  DivisionByZero,
  ModuloByZero,
  BitOrType,
  BitAndType,
  BitXorType,
  ShiftLeftType,
  ShiftRightType,
  UnknownOperator,  // not an operator of its arity: a fault of the caller
};

// The message reported for an error ("" for None).
const char* OperatorErrorMessage(OperatorError error);

// Absolute tolerance of every comparison.
inline constexpr double kCompareTolerance = 1e-13;
// Strings made by `+` and `*` are cut at this length rather than exhausting memory.
inline constexpr std::size_t kMaxOperatorStringLength = std::size_t{1} << 28;

// The truth test of conditions and logical operators.
inline bool IsTrue(double real) {
  return real >= 0.5;
}

// `!` `not`, `+`, `-`, `~`: replaces value by the result.
OperatorError ApplyUnary(Operator op, RValue& value);
// Every binary operator: replaces left by the result.
OperatorError ApplyBinary(Operator op, RValue& left, const RValue& right);

// The binary operator of a compound assignment token (`+=` and its kin); Assign for `=`.
Operator CompoundOperator(std::int32_t assignment);

}  // namespace vrun
