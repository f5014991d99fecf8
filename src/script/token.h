// Token codes of the script language and the records the two lexer passes produce. The codes
// double as the operator and statement kinds of the code tree, so their numbers are fixed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "script/value.h"

namespace vrun {

enum class TokenCode : std::int32_t {
  EndOfCode = -2,
  Unrecognised = -1,
  Name = 0,      // first pass only
  Number = 1,    // first pass only
  String = 2,    // first pass only
  Constant = 5,  // second pass: literal, resource index or named constant
  Callable = 6,  // second pass: function or script
  Variable = 7,  // second pass
  Begin = 11,    // begin {
  End = 12,      // end }
  If = 13,
  Then = 14,
  Else = 15,
  While = 16,
  Do = 17,
  For = 18,
  Until = 19,
  Repeat = 20,
  Exit = 21,
  Break = 22,
  Continue = 23,
  With = 24,
  Return = 25,
  Switch = 26,
  Case = 27,
  Default = 28,
  Var = 29,
  GlobalVar = 30,
  Assign = 101,  // = :=
  AddAssign = 102,
  SubtractAssign = 103,
  MultiplyAssign = 104,
  DivideAssign = 105,
  OpenParen = 106,
  CloseParen = 107,
  Semicolon = 108,
  Comma = 109,
  OpenBracket = 110,
  CloseBracket = 111,
  Dot = 112,
  Colon = 113,
  OrAssign = 114,
  AndAssign = 115,
  XorAssign = 116,
  And = 201,  // && and
  Or = 202,   // || or
  Not = 203,  // ! not
  Less = 204,
  LessEqual = 205,
  Equal = 206,
  NotEqual = 207,  // != <>
  GreaterEqual = 208,
  Greater = 209,
  Plus = 210,
  Minus = 211,
  Multiply = 212,
  Divide = 213,
  IntDivide = 214,  // div
  Modulo = 215,     // mod
  Xor = 216,        // ^^ xor
  BitOr = 217,
  BitAnd = 218,
  BitXor = 219,
  BitNot = 220,
  ShiftLeft = 221,
  ShiftRight = 222,
};

constexpr std::int32_t CodeNumber(TokenCode code) {
  return static_cast<std::int32_t>(code);
}

// First-pass token. The text is a slice of the padded code text the token list owns, so
// scanning allocates nothing per token beyond the vector's growth.
struct RawToken {
  TokenCode code = TokenCode::EndOfCode;
  std::int32_t position = 0;    // 1-based index of the first character (a string's opening quote)
  std::uint32_t textStart = 0;  // 0-based offset into RawTokenList::paddedText
  std::uint32_t textLength = 0;
};

struct RawTokenList {
  std::string paddedText;  // the code text with the three trailing spaces
  std::vector<RawToken> tokens;

  std::string_view TextOf(const RawToken& token) const {
    return std::string_view(paddedText).substr(token.textStart, token.textLength);
  }
};

// Second-pass token: names, numbers and strings resolved to their final meaning.
struct Token {
  TokenCode code = TokenCode::EndOfCode;
  std::int32_t argument = 0;  // callable index or variable id
  RValue value;               // for TokenCode::Constant
  std::int32_t position = 0;
};

// The first error a lexer pass met; the caller hands it to the code error reporter.
struct LexError {
  std::int32_t position = 0;
  std::string message;
};

}  // namespace vrun
