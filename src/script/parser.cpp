// The parser's entry points: the program and expression rules, and the shared helpers.
#include "script/parser.h"

#include "script/parser_state.h"

namespace vrun {

// Stores the current token's position and the message, and returns false so that a caller can end
// with `return Fail(...)`. Each parse routine returns as soon as a call it made reports false.
bool Parser::Fail(const char* message) {
  error_.position = CurrentPosition();
  error_.message = message;
  return false;
}

// The children are the entries of stack_ from stackBase to the top, in push order. The caller must
// take stackBase before pushing the first child.
NodeIndex Parser::Finish(NodeKind kind, std::int32_t argument, std::int32_t position,
                         std::size_t stackBase) {
  // The span views stack_ itself, so tree_.Add must use it before the resize below pops those
  // entries.
  const std::span<const NodeIndex> children = std::span<const NodeIndex>(stack_).subspan(stackBase);
  const NodeIndex node = tree_.Add(kind, argument, position, children);
  stack_.resize(stackBase);
  return node;
}

bool Parser::ParseProgram(NodeIndex& root) {
  // Empty code still gets a root, so a caller always has a tree to run.
  if (AtEnd()) {
    root = tree_.Add(NodeKind::EmptyProgram, 0, CurrentPosition());
    return true;
  }
  // Code that opens with `{` must be one block. `{ a = 1 } b = 2` parses the block, then fails on
  // the check below.
  if (CurrentCode() == TokenCode::Begin) {
    if (!Statement(root)) return false;
    if (!AtEnd()) return Fail("Program ends before end of the code.");
    return true;
  }
  // Code without an opening `{` becomes a list of statements, wrapped in a Block at the first
  // token's position.
  const std::int32_t position = CurrentPosition();
  const std::size_t base = stack_.size();
  while (!AtEnd()) {
    NodeIndex statement = 0;
    if (!Statement(statement)) return false;
    stack_.push_back(statement);
  }
  root = Finish(NodeKind::Block, 0, position, base);
  return true;
}

bool Parser::ParseExpressionCode(NodeIndex& root) {
  // An empty expression evaluates to the real 0.
  if (AtEnd()) {
    root = tree_.AddConstant(RValue::Real(0.0), CurrentPosition());
    return true;
  }
  // Tokens after the expression are ignored.
  return Expression(root);
}

bool ParseTokens(std::span<const Token> tokens, ParseRule rule, CallableArgumentCounts& counts,
                 CodeTree& tree, CompileError& error) {
  // Advance never moves past the last token, and AtEnd looks for EndOfCode. Without that final
  // token, the loops that stop at the end would never reach it.
  if (tokens.empty() || tokens.back().code != TokenCode::EndOfCode) {
    error.position = 0;
    error.message = "Unexpected end of code reached.";
    return false;
  }
  Parser parser(tokens, counts, tree, error);
  NodeIndex root = 0;
  const bool ok =
      rule == ParseRule::Program ? parser.ParseProgram(root) : parser.ParseExpressionCode(root);
  // The root is set only on success. A failed parse leaves the tree's root as it was.
  if (ok) tree.SetRoot(root);
  return ok;
}

}  // namespace vrun
