// The parser's working state, shared by the statement and expression halves of the grammar.
// Internal to the compiler; users go through parser.h.
#pragma once

#include <cstdint>
#include <vector>

#include "script/parser.h"

namespace vrun {

class Parser {
 public:
  Parser(std::span<const Token> tokens, CallableArgumentCounts& counts, CodeTree& tree,
         CompileError& error)
      : tokens_(tokens), counts_(counts), tree_(tree), error_(error) {}

  bool ParseProgram(NodeIndex& root);
  bool ParseExpressionCode(NodeIndex& root);

 private:
  // Statements (parser_statements.cpp).
  bool Statement(NodeIndex& out);
  // Statements up to the closing `}`, which it consumes, as the children after stackBase.
  bool BlockStatements(NodeIndex& out, NodeKind kind, std::int32_t position, std::size_t stackBase);
  // Parses one child and pushes it on the stack.
  bool PushStatement();
  bool PushExpression();
  bool IfStatement(NodeIndex& out);
  bool ForStatement(NodeIndex& out);
  bool SwitchStatement(NodeIndex& out);
  bool Declaration(NodeIndex& out);
  bool Assignment(NodeIndex& out);
  // Expressions (parser_expressions.cpp).
  bool Expression(NodeIndex& out);
  bool BinaryLevel(int level, NodeIndex& out);
  bool UnaryTerm(NodeIndex& out);
  bool PostfixTerm(NodeIndex& out);
  bool Primary(NodeIndex& out);
  bool Call(NodeIndex& out);
  bool VariableReference(NodeIndex selector, NodeIndex& out);

  // Shared helpers (parser.cpp).
  const Token& Current() const { return tokens_[at_]; }
  TokenCode CurrentCode() const { return tokens_[at_].code; }
  std::int32_t CurrentPosition() const { return tokens_[at_].position; }
  void Advance() {
    if (at_ + 1 < tokens_.size()) ++at_;
  }
  bool AtEnd() const { return CurrentCode() == TokenCode::EndOfCode; }
  bool Fail(const char* message);
  // Call right after a DepthGuard: false (with the error) past kMaxParseDepth.
  bool DepthOk() { return depth_ <= kMaxParseDepth || Fail(kTooDeepMessage); }
  // Makes a node of the children pushed on the stack since `stackBase` and pops them.
  NodeIndex Finish(NodeKind kind, std::int32_t argument, std::int32_t position,
                   std::size_t stackBase);

  std::span<const Token> tokens_;
  std::size_t at_ = 0;
  CallableArgumentCounts& counts_;
  CodeTree& tree_;
  CompileError& error_;
  int depth_ = 0;
  // Children of the nodes under construction; each node takes its run off the top.
  std::vector<NodeIndex> stack_;
};

// Keeps the depth count balanced on every return path.
class DepthGuard {
 public:
  explicit DepthGuard(int& depth) : depth_(depth) { ++depth_; }
  ~DepthGuard() { --depth_; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;

 private:
  int& depth_;
};

// Gives back, on every return path, the levels a chain of operators or `.` references added
// one at a time.
class ChainDepth {
 public:
  explicit ChainDepth(int& depth) : depth_(depth), start_(depth) {}
  ~ChainDepth() { depth_ = start_; }
  ChainDepth(const ChainDepth&) = delete;
  ChainDepth& operator=(const ChainDepth&) = delete;

 private:
  int& depth_;
  int start_;
};

}  // namespace vrun
