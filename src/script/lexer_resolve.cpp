// The second lexer pass.
#include "script/lexer_resolve.h"

#include <string>

#include "script/lexer.h"

namespace vrun {

// Walks the raw tokens in order and makes exactly one resolved token for each, keeping its code
// and position. Only names, numbers and strings change.
bool Resolve(const RawTokenList& raw, TokenNameResolver& names, std::vector<Token>& out,
             LexError& error) {
  out.clear();
  out.reserve(raw.tokens.size());
  const std::vector<RawToken>& tokens = raw.tokens;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const RawToken& token = tokens[i];
    Token resolved;
    resolved.code = token.code;
    resolved.position = token.position;
    switch (token.code) {
      case TokenCode::Name: {
        const std::string_view name = raw.TextOf(token);
        // Only the next raw token is checked. Blanks never make tokens, so "f (x)" also counts as
        // a call.
        const bool beforeParen =
            i + 1 < tokens.size() && tokens[i + 1].code == TokenCode::OpenParen;
        // A name before `(` is never looked up as a constant or variable, so an unknown one fails
        // here even when a constant of that name exists.
        if (beforeParen) {
          const std::optional<std::int32_t> callable = names.FindCallable(name);
          if (!callable) {
            error.position = token.position;
            error.message = "Unknown function or script: " + std::string(name);
            return false;
          }
          resolved.code = TokenCode::Callable;
          resolved.argument = *callable;
        } else if (std::optional<RValue> constant = names.FindConstant(name)) {
          resolved.code = TokenCode::Constant;
          resolved.value = std::move(*constant);
        } else {
          resolved.code = TokenCode::Variable;
          // An unknown name never fails here, because every such name gets a variable id.
          resolved.argument = names.VariableIdOf(name);
        }
        break;
      }
      case TokenCode::Number:
        resolved.code = TokenCode::Constant;
        resolved.value = RValue::Real(NumberTokenValue(raw.TextOf(token)));
        break;
      case TokenCode::String:
        resolved.code = TokenCode::Constant;
        // The string's text is the slice between its quotes.
        resolved.value = RValue::String(RString(raw.TextOf(token)));
        break;
      default:
        break;
    }
    out.push_back(std::move(resolved));
  }
  return true;
}

}  // namespace vrun
