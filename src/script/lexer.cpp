// The first lexer pass and the value of number tokens.
#include "script/lexer.h"

#include <array>
#include <cstdint>
#include <limits>
#include <utility>

namespace vrun {
namespace {

// Looking one character ahead never runs past the end because of this padding.
constexpr std::string_view kPadding = "   ";
// Positions are 32-bit; leave room for the padding and the end token's position.
constexpr std::size_t kMaxTextLength = std::numeric_limits<std::int32_t>::max() - 16;

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsNameStart(char c) {
  return IsLetter(c) || c == '_';
}
bool IsNameChar(char c) {
  return IsNameStart(c) || IsDigit(c);
}
bool IsHexLetter(char c) {
  return (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
// Every byte up to 32 counts as white space, control characters included. Bytes above 127 are
// neither blank nor name characters, so outside strings and comments they stop the scan with
// "Unexpected symbol.".
bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= 32;
}

// KeywordCode searches this table. Case matters, so "Begin" stays a Name. The words and, or and
// xor give the same codes as `&&`, `||` and `^^`.
constexpr std::array<std::pair<std::string_view, TokenCode>, 26> kKeywords = {{
    {"begin", TokenCode::Begin},
    {"end", TokenCode::End},
    {"if", TokenCode::If},
    {"then", TokenCode::Then},
    {"else", TokenCode::Else},
    {"while", TokenCode::While},
    {"do", TokenCode::Do},
    {"for", TokenCode::For},
    {"until", TokenCode::Until},
    {"repeat", TokenCode::Repeat},
    {"exit", TokenCode::Exit},
    {"break", TokenCode::Break},
    {"continue", TokenCode::Continue},
    {"with", TokenCode::With},
    {"return", TokenCode::Return},
    {"switch", TokenCode::Switch},
    {"case", TokenCode::Case},
    {"default", TokenCode::Default},
    {"var", TokenCode::Var},
    {"globalvar", TokenCode::GlobalVar},
    {"and", TokenCode::And},
    {"or", TokenCode::Or},
    {"not", TokenCode::Not},
    {"div", TokenCode::IntDivide},
    {"mod", TokenCode::Modulo},
    {"xor", TokenCode::Xor},
}};

// Pairs are tried before single characters so the longer operator wins: "<=" is LessEqual, not
// Less followed by Assign. Both "<>" and "!=" give NotEqual, and ":=" gives the same Assign as a
// lone "=". Any other pair gives Unrecognised.
TokenCode TwoCharacterOperator(char first, char second) {
  switch (first) {
    case ':':
      if (second == '=') return TokenCode::Assign;
      break;
    case '+':
      if (second == '=') return TokenCode::AddAssign;
      break;
    case '-':
      if (second == '=') return TokenCode::SubtractAssign;
      break;
    case '*':
      if (second == '=') return TokenCode::MultiplyAssign;
      break;
    case '/':
      if (second == '=') return TokenCode::DivideAssign;
      break;
    case '&':
      if (second == '&') return TokenCode::And;
      if (second == '=') return TokenCode::AndAssign;
      break;
    case '|':
      if (second == '|') return TokenCode::Or;
      if (second == '=') return TokenCode::OrAssign;
      break;
    case '^':
      if (second == '^') return TokenCode::Xor;
      if (second == '=') return TokenCode::XorAssign;
      break;
    case '<':
      if (second == '=') return TokenCode::LessEqual;
      if (second == '>') return TokenCode::NotEqual;
      if (second == '<') return TokenCode::ShiftLeft;
      break;
    case '>':
      if (second == '=') return TokenCode::GreaterEqual;
      if (second == '>') return TokenCode::ShiftRight;
      break;
    case '=':
      if (second == '=') return TokenCode::Equal;
      break;
    case '!':
      if (second == '=') return TokenCode::NotEqual;
      break;
    default:
      break;
  }
  return TokenCode::Unrecognised;
}

// The braces give the same Begin and End codes as the keywords.
TokenCode OneCharacterOperator(char c) {
  switch (c) {
    case '!':
      return TokenCode::Not;
    case '&':
      return TokenCode::BitAnd;
    case '(':
      return TokenCode::OpenParen;
    case ')':
      return TokenCode::CloseParen;
    case '*':
      return TokenCode::Multiply;
    case '+':
      return TokenCode::Plus;
    case ',':
      return TokenCode::Comma;
    case '-':
      return TokenCode::Minus;
    case '.':
      return TokenCode::Dot;
    case '/':
      return TokenCode::Divide;
    case ':':
      return TokenCode::Colon;
    case ';':
      return TokenCode::Semicolon;
    case '<':
      return TokenCode::Less;
    case '=':
      return TokenCode::Assign;
    case '>':
      return TokenCode::Greater;
    case '[':
      return TokenCode::OpenBracket;
    case ']':
      return TokenCode::CloseBracket;
    case '^':
      return TokenCode::BitXor;
    case '{':
      return TokenCode::Begin;
    case '|':
      return TokenCode::BitOr;
    case '}':
      return TokenCode::End;
    case '~':
      return TokenCode::BitNot;
    default:
      return TokenCode::Unrecognised;
  }
}

// Scanning state over the padded text; `at` is the 0-based index of the cursor.
class Scanner {
 public:
  // Scans the padded text that the caller stored in out.paddedText and appends tokens to
  // out.tokens.
  explicit Scanner(RawTokenList& out) : out_(out), text_(out.paddedText) {}

  // Returns true after emitting EndOfCode, and false at the first character that starts no token.
  bool Run(LexError& error) {
    const std::size_t size = text_.size();
    std::size_t at = 0;
    for (;;) {
      while (at < size && IsBlank(text_[at]))
        ++at;
      // EndOfCode gets an empty slice at the very end of the padded text.
      if (at >= size) {
        Emit(TokenCode::EndOfCode, at, at);
        return true;
      }
      const char c = text_[at];
      const char next = at + 1 < size ? text_[at + 1] : ' ';
      // A line comment stops before the line break, and the next pass of the loop skips the break
      // as blank.
      if (c == '/' && next == '/') {
        while (at < size && text_[at] != '\r' && text_[at] != '\n')
          ++at;
        continue;
      }
      if (c == '/' && next == '*') {
        at = SkipBlockComment(at);
        continue;
      }
      const std::size_t start = at;
      if (IsNameStart(c)) {
        ++at;
        while (at < size && IsNameChar(text_[at]))
          ++at;
        // The whole name is cut first and only then checked against the keywords.
        Emit(KeywordCode(text_.substr(start, at - start)), start, at);
      } else if (c == '$') {
        ++at;
        while (at < size && (IsDigit(text_[at]) || IsHexLetter(text_[at])))
          ++at;
        Emit(TokenCode::Number, start, at);
      } else if (IsDigit(c) || (c == '.' && IsDigit(next))) {
        while (at < size && (IsDigit(text_[at]) || text_[at] == '.'))
          ++at;
        Emit(TokenCode::Number, start, at);
      } else if (c == '\'' || c == '"') {
        // There are no escapes: the string runs to the next matching quote, so the other kind of
        // quote may appear inside. Without a closing quote it runs to the end of the padded text,
        // and the scan ends.
        const std::size_t close = text_.find(c, start + 1);
        const std::size_t contentEnd = close == std::string_view::npos ? size : close;
        // The position is the opening quote's, but the slice starts after it and leaves out both
        // quotes. For example, "ab" with its quote at index 4 gives position 5, text start 5 and
        // length 2.
        EmitSlice(TokenCode::String, start, start + 1, contentEnd - start - 1);
        at = close == std::string_view::npos ? size : close + 1;
      } else if (const TokenCode pair =
                     at + 1 < size ? TwoCharacterOperator(c, next) : TokenCode::Unrecognised;
                 pair != TokenCode::Unrecognised) {
        at += 2;
        Emit(pair, start, at);
      } else if (const TokenCode single = OneCharacterOperator(c);
                 single != TokenCode::Unrecognised) {
        ++at;
        Emit(single, start, at);
      } else {
        // Positions are 1-based, like every token position.
        error.position = PositionOf(start);
        error.message = "Unexpected symbol.";
        return false;
      }
    }
  }

 private:
  // The closing `*/` is searched from the opening `*` on, so `/*/` closes itself.
  std::size_t SkipBlockComment(std::size_t slash) const {
    const std::size_t close = text_.find("*/", slash + 1);
    // An unclosed block comment skips the rest of the text.
    return close == std::string_view::npos ? text_.size() : close + 2;
  }

  // Turns a 0-based index into the 1-based position that tokens and errors carry. Tokenize's
  // length limit keeps the result within 32 bits.
  static std::int32_t PositionOf(std::size_t index) { return static_cast<std::int32_t>(index + 1); }

  void Emit(TokenCode code, std::size_t start, std::size_t end) {
    EmitSlice(code, start, start, end - start);
  }

  // `start` sets the reported position and `textStart` the slice offset; only strings pass
  // different values.
  void EmitSlice(TokenCode code, std::size_t start, std::size_t textStart, std::size_t length) {
    out_.tokens.push_back(RawToken{code, PositionOf(start), static_cast<std::uint32_t>(textStart),
                                   static_cast<std::uint32_t>(length)});
  }

  RawTokenList& out_;
  std::string_view text_;
};

}  // namespace

TokenCode KeywordCode(std::string_view name) {
  // Every keyword is 2 to 9 lowercase letters; most names fail these checks at once.
  if (name.size() < 2 || name.size() > 9 || name[0] < 'a' || name[0] > 'z') return TokenCode::Name;
  // A linear search over the 26 words; their order does not matter because no word repeats.
  for (const auto& [word, code] : kKeywords) {
    if (word == name) return code;
  }
  return TokenCode::Name;
}

bool Tokenize(std::string_view text, RawTokenList& out, LexError& error) {
  // Tokens are cleared first, so after a failure `out` holds only this run's tokens.
  out.tokens.clear();
  if (text.size() > kMaxTextLength) {
    error.position = 1;
    error.message = "Code is too long.";
    return false;
  }
  out.paddedText.clear();
  out.paddedText.reserve(text.size() + kPadding.size());
  out.paddedText.append(text);
  out.paddedText.append(kPadding);
  // Tokens are at most about one per two characters; reserving avoids regrowth on large code.
  out.tokens.reserve(text.size() / 3 + 1);
  // The Scanner views out.paddedText, so that text must stay unchanged until Run returns.
  return Scanner(out).Run(error);
}

// For example, "$1F": `$` sets hexadecimal, '1' gives 0*16+1 = 1, and 'F' gives 1*16+10+5 = 31.
// For "2.5": '2' gives 2, the dot starts the fraction, and '5' sets the scale to 0.1, giving 2.5.
double NumberTokenValue(std::string_view text) {
  // Each step is worked out in extended precision and stored back as a double, so fractions
  // such as "0.15" land on the nearest double.
  double value = 0.0;
  double scale = 1.0;
  bool hexadecimal = false;
  bool fraction = false;
  for (const char c : text) {
    if (c == '$') {
      hexadecimal = true;
    } else if (c == '.') {
      fraction = true;
    } else if (hexadecimal && IsHexLetter(c)) {
      const int letter = c >= 'a' ? c - 'a' : c - 'A';
      // The letters a to f give 10 to 15 whatever their case.
      value = static_cast<double>(static_cast<long double>(value) * 16 + 10 + letter);
    } else if (IsDigit(c)) {
      const int digit = c - '0';
      if (hexadecimal) {
        value = static_cast<double>(static_cast<long double>(value) * 16 + digit);
      } else if (fraction) {
        // Each further fraction digit divides the scale by ten once more.
        scale = static_cast<double>(static_cast<long double>(scale) / 10);
        value = static_cast<double>(static_cast<long double>(value) +
                                    digit * static_cast<long double>(scale));
      } else {
        value = static_cast<double>(static_cast<long double>(value) * 10 + digit);
      }
    }
  }
  return value;
}

}  // namespace vrun
