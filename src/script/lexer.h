// The first lexer pass: cuts code text into raw tokens (names, keywords, numbers, strings and
// operator symbols), each with the 1-based position of its first character.
#pragma once

#include <string_view>

#include "script/token.h"

namespace vrun {

// Scans `text`. On success `out` ends with the end-of-code token; on failure `error` holds the
// first error ("Unexpected symbol.") and `out` the tokens before it.
bool Tokenize(std::string_view text, RawTokenList& out, LexError& error);

// The value of a number token's text, built digit by digit: `$` switches to hexadecimal, the
// first `.` to fractions, and later dots change nothing ("1.2.3" is 1.23).
double NumberTokenValue(std::string_view text);

// The keyword code of a name, or TokenCode::Name when it is no keyword (case matters).
TokenCode KeywordCode(std::string_view name);

}  // namespace vrun
