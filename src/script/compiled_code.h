// CCode: one piece of game code, kept as scrambled text until compiled once into a code tree.
// Compiling runs the four phases (tokens, names, parse, tree pass) and stops at the first error.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "script/code_tree.h"
#include "script/lexer_resolve.h"
#include "script/parser.h"
#include "script/value.h"

namespace vrun {

namespace lowered {
struct LoweredCode;
}

enum class CodeKind : std::int32_t {
  Program = 1,
  Expression = 2,
  ConstantExpression = 3,  // an expression that compiled to a constant
};

class CCode {
 public:
  CCode(std::string_view text, bool asExpression);
  ~CCode();
  CCode(CCode&&) noexcept;
  CCode& operator=(CCode&&) noexcept;

  // Compiles the code. On failure `error` holds the first error and the code stays
  // uncompiled; the caller reports it (FormatError gives the system's message).
  bool Compile(TokenNameResolver& names, CallableArgumentCounts& counts, CompileError& error);

  // The source text, unscrambled.
  std::string GetText() const;
  // The message of a compile error of this code: line and caret for a program, one line for
  // an expression.
  std::string FormatError(const CompileError& error) const;

  CodeKind Kind() const { return kind_; }
  bool IsCompiled() const { return compiled_; }
  const CodeTree& Tree() const { return tree_; }
  NodeIndex Root() const { return tree_.Root(); }
  // The value of a ConstantExpression.
  const RValue& ConstantValue() const { return constant_; }
  // The executable form of a compiled program or expression, made on first use and kept with
  // the code; null for uncompiled and constant codes.
  const lowered::LoweredCode* Lowered() const { return lowered_ ? lowered_.get() : MakeLowered(); }

 private:
  const lowered::LoweredCode* MakeLowered() const;

  CodeKind kind_;
  bool compiled_ = false;
  std::string scrambledText_;
  CodeTree tree_;
  RValue constant_;
  mutable std::unique_ptr<lowered::LoweredCode> lowered_;
};

// The byte permutation the stored text goes through, and its inverse.
unsigned char ScrambleCodeByte(unsigned char byte);
unsigned char UnscrambleCodeByte(unsigned char byte);

}  // namespace vrun
