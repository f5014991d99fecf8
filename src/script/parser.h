// Phase 3 of compiling: recursive descent over the resolved tokens into a code tree, with the
// language's syntax error messages and the position of the token where each was found.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "script/code_tree.h"
#include "script/token.h"

namespace vrun {

// The first error of a compile: where it lies and what the system says about it.
struct CompileError {
  std::int32_t position = 0;
  std::string message;
};

// The argument count a call must have: a count of 0 to 16, or a negative count for any number
// up to 16. Provided by the compiler's owner beside the name resolver.
class CallableArgumentCounts {
 public:
  virtual ~CallableArgumentCounts() = default;
  virtual int ArgumentCount(std::int32_t callableIndex) = 0;
};

enum class ParseRule { Program, Expression };

// Statements and expressions nested deeper than this end the compile with kTooDeepMessage
// instead of exhausting the stack.
inline constexpr int kMaxParseDepth = 512;
inline constexpr const char* kTooDeepMessage = "Code is nested too deeply.";

// Parses `tokens` (ending with the end-of-code token) into `tree`, whose root it sets.
// On failure `error` holds the first error and the tree is left partly built.
bool ParseTokens(std::span<const Token> tokens, ParseRule rule, CallableArgumentCounts& counts,
                 CodeTree& tree, CompileError& error);

}  // namespace vrun
