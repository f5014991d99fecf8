// The lexer's two passes: token codes, texts and positions, number values, comments and
// strings with their quirks, the "Unexpected symbol." error, and name resolution.
#include "script/lexer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "script/lexer_resolve.h"

namespace vrun {
namespace {

using T = TokenCode;

// Parallel lists with one entry per token, the end token included.
struct Scanned {
  std::vector<TokenCode> codes;
  std::vector<std::string> texts;
  std::vector<std::int32_t> positions;
};

// Runs only the first pass. A failed tokenize is reported, and whatever tokens it produced are
// still copied out.
Scanned Scan(std::string_view text) {
  RawTokenList list;
  LexError error;
  EXPECT_TRUE(Tokenize(text, list, error)) << "text: " << text << " error: " << error.message;
  Scanned scanned;
  for (const RawToken& token : list.tokens) {
    scanned.codes.push_back(token.code);
    scanned.texts.emplace_back(list.TextOf(token));
    scanned.positions.push_back(token.position);
  }
  return scanned;
}

TEST(Lexer, TokenCodes) {
  struct Case {
    std::string text;
    std::vector<TokenCode> codes;  // the end token follows
  };
  // Each entry lists the codes before the end token, which the loop below appends. Whitespace,
  // comments and an empty text yield nothing except that end token.
  const std::vector<Case> cases = {
      {"", {}},
      {" \t\r\n", {}},
      {"a<>b", {T::Name, T::NotEqual, T::Name}},
      {"a!=b", {T::Name, T::NotEqual, T::Name}},
      {"a=b", {T::Name, T::Assign, T::Name}},
      {"a:=b", {T::Name, T::Assign, T::Name}},
      {"x=-1", {T::Name, T::Assign, T::Minus, T::Number}},
      {"If BEGIN End", {T::Name, T::Name, T::Name}},
      {"begin end { }", {T::Begin, T::End, T::Begin, T::End}},
      {"if then else while do for until repeat exit break continue with return",
       {T::If, T::Then, T::Else, T::While, T::Do, T::For, T::Until, T::Repeat, T::Exit, T::Break,
        T::Continue, T::With, T::Return}},
      {"switch case default var globalvar", {T::Switch, T::Case, T::Default, T::Var, T::GlobalVar}},
      {"and or not div mod xor", {T::And, T::Or, T::Not, T::IntDivide, T::Modulo, T::Xor}},
      {"&& || ! ^^", {T::And, T::Or, T::Not, T::Xor}},
      {"+= -= *= /= |= &= ^=",
       {T::AddAssign, T::SubtractAssign, T::MultiplyAssign, T::DivideAssign, T::OrAssign,
        T::AndAssign, T::XorAssign}},
      {"< <= == >= > << >>",
       {T::Less, T::LessEqual, T::Equal, T::GreaterEqual, T::Greater, T::ShiftLeft, T::ShiftRight}},
      {"+-*/|&^~",
       {T::Plus, T::Minus, T::Multiply, T::Divide, T::BitOr, T::BitAnd, T::BitXor, T::BitNot}},
      {"()[];,.:",
       {T::OpenParen, T::CloseParen, T::OpenBracket, T::CloseBracket, T::Semicolon, T::Comma,
        T::Dot, T::Colon}},
      // Two-character operators win over one; "=-" and "<>=" are not single operators.
      {"a<>=b", {T::Name, T::NotEqual, T::Assign, T::Name}},
      {"a<<=b", {T::Name, T::ShiftLeft, T::Assign, T::Name}},
      {"a|||b", {T::Name, T::Or, T::BitOr, T::Name}},
      // Keywords are whole names only.
      {"ifx _if if2 div2", {T::Name, T::Name, T::Name, T::Name}},
      {"12abc", {T::Number, T::Name}},
      {"$g", {T::Number, T::Name}},
      {"$1F.5", {T::Number, T::Number}},
      {"1$2", {T::Number, T::Number}},
      {"a.b", {T::Name, T::Dot, T::Name}},
      {"a.5", {T::Name, T::Number}},
      {"100001.x", {T::Number, T::Name}},
      {"f(3).x", {T::Name, T::OpenParen, T::Number, T::CloseParen, T::Dot, T::Name}},
      {"x // comment ; y\ny", {T::Name, T::Name}},
      {"x // comment\ry", {T::Name, T::Name}},
      {"x // to the end", {T::Name}},
      {"/*/ x", {T::Name}},
      {"/**/x", {T::Name}},
      {"/* a */ x /* b", {T::Name}},
      {"/* a **/ x", {T::Name}},
      {"a /*/ b */ c", {T::Name, T::Name, T::Multiply, T::Divide, T::Name}},
      {"\"it's\"", {T::String}},
      {"'say \"hi\"'", {T::String}},
      {"'a''b'", {T::String, T::String}},
  };
  for (const Case& c : cases) {
    std::vector<TokenCode> expected = c.codes;
    expected.push_back(T::EndOfCode);
    EXPECT_EQ(Scan(c.text).codes, expected) << "text: " << c.text;
  }
}

TEST(Lexer, TokenTextsAndPositions) {
  // Positions count from 1. "x1" follows two spaces and so sits at 3, and the string 'ab' sits at
  // its quote, 8. The empty string has empty text, and so does the end token.
  const Scanned s = Scan("  x1 = 'ab' + \"\" /* c */ $fF\r\n\t_y.5;");
  EXPECT_EQ(s.texts,
            (std::vector<std::string>{"x1", "=", "ab", "+", "", "$fF", "_y", ".5", ";", ""}));
  // A string's position is its opening quote; the text excludes the quotes.
  EXPECT_EQ(s.positions, (std::vector<std::int32_t>{3, 6, 8, 13, 15, 26, 32, 34, 36, 40}));
}

TEST(Lexer, EndTokenFollowsThePadding) {
  // The end token sits just past the three spaces appended to the text.
  EXPECT_EQ(Scan("").positions, std::vector<std::int32_t>{4});
  // The end token sits at the text length plus four: "x;" has length 2, so its end token is at 2 +
  // 3 + 1 = 6, and the empty text gives 4.
  EXPECT_EQ(Scan("x;").positions, (std::vector<std::int32_t>{1, 2, 6}));
  // An unclosed comment does not shift it: a text of length 9 still gives 13.
  EXPECT_EQ(Scan("x /* open").positions, (std::vector<std::int32_t>{1, 13}));
}

// An unclosed string runs to the end of the padded text, so its text keeps the three padding
// spaces. Its position is still its opening quote, 5.
TEST(Lexer, UnterminatedStringTakesThePadding) {
  const Scanned s = Scan("x = 'abc");
  ASSERT_EQ(s.codes, (std::vector<TokenCode>{T::Name, T::Assign, T::String, T::EndOfCode}));
  EXPECT_EQ(s.texts[2], "abc   ");
  EXPECT_EQ(s.positions[2], 5);
  EXPECT_EQ(Scan("\"").texts[0], "   ");
}

TEST(Lexer, UnexpectedSymbol) {
  struct Case {
    std::string text;
    std::int32_t position;
    std::size_t tokensBefore;
  };
  // tokensBefore is how many tokens were already listed when the error stopped the scan; no end
  // token is added after an error. A position of 0 marks a text that must scan without error.
  const std::vector<Case> cases = {
      {"#", 1, 0},    {"x = a ? b", 7, 3},     {"x = 5 % 2", 7, 3},
      {"a\\b", 2, 1}, {"x = \xE9t\xE9", 5, 2}, {"\"ok\" @", 6, 1},
      {"$", 0, 0},  // no error: a hexadecimal number with no digits
  };
  for (const Case& c : cases) {
    RawTokenList list;
    LexError error;
    const bool ok = Tokenize(c.text, list, error);
    if (c.position == 0) {
      EXPECT_TRUE(ok) << c.text;
      continue;
    }
    ASSERT_FALSE(ok) << c.text;
    EXPECT_EQ(error.message, "Unexpected symbol.");
    EXPECT_EQ(error.position, c.position) << c.text;
    EXPECT_EQ(list.tokens.size(), c.tokensBefore) << c.text;
  }
  // Inside strings and comments any byte is fine.
  EXPECT_EQ(Scan("'#?%\xE9' // \xFF\x01\n/* \\ */").codes,
            (std::vector<TokenCode>{T::String, T::EndOfCode}));
}

TEST(Lexer, NumberValues) {
  // After the first dot, each further dot is skipped and the digits keep filling the fraction, so
  // "1.2.3" reads 1.23 and "1..5" reads 1.5. Hexadecimal digits after $ ignore case, and a bare $
  // is 0. Each text must also come out as one whole Number token.
  const std::vector<std::pair<std::string, double>> cases = {
      {"0", 0.0},          {"42", 42.0},
      {"1.5", 1.5},        {"1.2.3", 1.23},
      {"0.1.5", 0.15},     {".5", 0.5},
      {"5.", 5.0},         {"1..5", 1.5},
      {"$1F", 31.0},       {"$ff", 255.0},
      {"$FF", 255.0},      {"$", 0.0},
      {"$10", 16.0},       {"0.1", 0.1},

      {"100001.", 100001}, {"123456789012", 123456789012.0},
  };
  for (const auto& [text, value] : cases) {
    const Scanned s = Scan(text);
    ASSERT_EQ(s.codes.front(), T::Number) << text;
    ASSERT_EQ(s.texts.front(), text);
    // The doubles are compared exactly, so each value must equal what the compiler makes of the
    // same literal.
    EXPECT_EQ(NumberTokenValue(text), value) << text;
  }
}

// A small stand-in for the name tables of a game.
class FakeNames : public TokenNameResolver {
 public:
  // std::less<> lets find take a string_view without building a std::string.
  std::map<std::string, std::int32_t, std::less<>> callables{{"show", 3}, {"scr_move", 7}};
  std::map<std::string, RValue, std::less<>> constants{{"spr_ball", RValue::Real(2)},
                                                       {"c_red", RValue::Real(255)}};
  std::map<std::string, std::int32_t, std::less<>> variables{{"x", 1}};

  std::optional<std::int32_t> FindCallable(std::string_view name) override {
    const auto found = callables.find(name);
    return found == callables.end() ? std::nullopt : std::optional(found->second);
  }
  std::optional<RValue> FindConstant(std::string_view name) override {
    const auto found = constants.find(name);
    return found == constants.end() ? std::nullopt : std::optional(found->second);
  }
  // An unknown name gets 100000 plus the map's current size and is stored, so each later use
  // returns the same id. Since x is already present, the first new name gets 100001.
  std::int32_t VariableIdOf(std::string_view name) override {
    const auto found = variables.find(name);
    if (found != variables.end()) return found->second;
    const std::int32_t id = 100000 + static_cast<std::int32_t>(variables.size());
    variables.emplace(std::string(name), id);
    return id;
  }
};

// A tokenize failure is only reported; Resolve still runs on whatever was listed and decides the
// result.
bool ResolveText(std::string_view text, FakeNames& names, std::vector<Token>& out,
                 LexError& error) {
  RawTokenList raw;
  EXPECT_TRUE(Tokenize(text, raw, error)) << error.message;
  return Resolve(raw, names, out, error);
}

TEST(LexerResolve, NamesNumbersAndStrings) {
  FakeNames names;
  std::vector<Token> tokens;
  LexError error;
  ASSERT_TRUE(
      ResolveText("x = show /* c */ (spr_ball, 'hi', 1.5) + score; score", names, tokens, error));
  // Fifteen tokens: the comment vanishes and the end token counts. show sits at 5, and 'hi' sits
  // at its quote, 29.
  ASSERT_EQ(tokens.size(), 15u);
  EXPECT_EQ(tokens[0].code, T::Variable);
  EXPECT_EQ(tokens[0].argument, 1);
  EXPECT_EQ(tokens[1].code, T::Assign);
  EXPECT_EQ(tokens[2].code, T::Callable);
  EXPECT_EQ(tokens[2].argument, 3);
  EXPECT_EQ(tokens[2].position, 5);
  EXPECT_EQ(tokens[4].code, T::Constant);
  EXPECT_EQ(tokens[4].value, RValue::Real(2));
  EXPECT_EQ(tokens[6].value, RValue::String("hi"));
  EXPECT_EQ(tokens[6].position, 29);
  EXPECT_EQ(tokens[8].value, RValue::Real(1.5));
  // A new name gets one id, the same at each use.
  EXPECT_EQ(tokens[11].code, T::Variable);
  EXPECT_EQ(tokens[11].argument, tokens[13].argument);
  EXPECT_EQ(tokens[11].argument, 100001);
  EXPECT_EQ(tokens.back().code, T::EndOfCode);
}

TEST(LexerResolve, UnknownFunction) {
  struct Case {
    std::string text;
    std::int32_t position;
    std::string message;
  };
  // Any name followed by an opening parenthesis must be a callable, even across spaces, line
  // breaks and comments. The error points at the name: f after "a = b;" and a CR LF is at 9.
  const std::vector<Case> cases = {
      // A sprite name is no callable, however it resolves elsewhere.
      {"spr_ball(1)", 1, "Unknown function or script: spr_ball"},
      {"x = 1 + nothing  ()", 9, "Unknown function or script: nothing"},
      {"a = b;\r\nf // c\n(", 9, "Unknown function or script: f"},
  };
  for (const Case& c : cases) {
    FakeNames names;
    std::vector<Token> tokens;
    LexError error;
    ASSERT_FALSE(ResolveText(c.text, names, tokens, error)) << c.text;
    EXPECT_EQ(error.message, c.message);
    EXPECT_EQ(error.position, c.position);
  }
}

// scr_move is neither a constant nor a known variable here, so on its own it becomes a new
// variable.
TEST(LexerResolve, CallablesOnlyBeforeParenthesis) {
  FakeNames names;
  std::vector<Token> tokens;
  LexError error;
  ASSERT_TRUE(ResolveText("scr_move; scr_move()", names, tokens, error));
  // Without `(` a script name is looked up as a constant or variable, not a callable.
  EXPECT_EQ(tokens[0].code, T::Variable);
  EXPECT_EQ(tokens[2].code, T::Callable);
  EXPECT_EQ(tokens[2].argument, 7);
}

}  // namespace
}  // namespace vrun
