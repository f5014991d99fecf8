// The statement half of the grammar: blocks, control statements, declarations, calls and
// assignments. `;` after any statement is skipped, so it is optional between statements.
#include "script/parser_state.h"

namespace vrun {

namespace {

// Of these, only `=` also has a meaning inside an expression, where BinaryLevelOf treats it as a
// comparison.
bool IsAssignmentOperator(TokenCode code) {
  switch (code) {
    case TokenCode::Assign:
    case TokenCode::AddAssign:
    case TokenCode::SubtractAssign:
    case TokenCode::MultiplyAssign:
    case TokenCode::DivideAssign:
    case TokenCode::OrAssign:
    case TokenCode::AndAssign:
    case TokenCode::XorAssign:
      return true;
    default:
      return false;
  }
}

// Variable ids below this are built-in variables.
constexpr std::int32_t kFirstUserVariableId = 100000;

}  // namespace

// PushStatement and PushExpression parse one child and leave it on stack_. Callers take the stack
// base first and end with Finish, which turns the pushed children into one node.
bool Parser::PushStatement() {
  NodeIndex node = 0;
  if (!Statement(node)) return false;
  stack_.push_back(node);
  return true;
}

bool Parser::PushExpression() {
  NodeIndex node = 0;
  if (!Expression(node)) return false;
  stack_.push_back(node);
  return true;
}

// The first token decides the kind of statement. Any token that starts no keyword form is parsed
// as an assignment. `base` is taken before any push, so the cases here can build their node with
// Finish directly.
bool Parser::Statement(NodeIndex& out) {
  DepthGuard guard(depth_);
  if (!DepthOk()) return false;
  const std::int32_t position = CurrentPosition();
  const std::size_t base = stack_.size();
  const TokenCode code = CurrentCode();
  bool ok = true;
  switch (code) {
    case TokenCode::Begin:
      Advance();
      ok = BlockStatements(out, NodeKind::Block, position, base);
      break;
    case TokenCode::If:
      ok = IfStatement(out);
      break;
    case TokenCode::While:
    // `while` and `with` share one shape: an expression, an optional `do`, then a body statement.
    // They differ only in the node kind.
    case TokenCode::With:
      Advance();
      ok = PushExpression();
      if (ok && CurrentCode() == TokenCode::Do) Advance();
      ok = ok && PushStatement();
      if (ok) {
        out =
            Finish(code == TokenCode::While ? NodeKind::While : NodeKind::With, 0, position, base);
      }
      break;
    // A statement that begins with `do` is always a do-until loop. The `do` after `while` or
    // `with` is consumed above and never reaches here.
    case TokenCode::Do:
      Advance();
      ok = PushStatement();
      if (ok && CurrentCode() != TokenCode::Until) ok = Fail("Keyword until expected.");
      if (ok) Advance();
      ok = ok && PushExpression();
      if (ok) out = Finish(NodeKind::DoUntil, 0, position, base);
      break;
    case TokenCode::For:
      ok = ForStatement(out);
      break;
    case TokenCode::Repeat:
      Advance();
      ok = PushExpression() && PushStatement();
      if (ok) out = Finish(NodeKind::Repeat, 0, position, base);
      break;
    case TokenCode::Switch:
      ok = SwitchStatement(out);
      break;
    // `case` and `default` are ordinary statements. In a switch they become children of the Switch
    // node, in order, beside the statements they precede.
    case TokenCode::Case:
      Advance();
      ok = PushExpression();
      if (ok && CurrentCode() != TokenCode::Colon) ok = Fail("Symbol : expected.");
      if (ok) {
        Advance();
        out = Finish(NodeKind::Case, 0, position, base);
      }
      break;
    case TokenCode::Default:
      Advance();
      if (CurrentCode() != TokenCode::Colon) return Fail("Symbol : expected.");
      Advance();
      out = tree_.Add(NodeKind::Default, 0, position);
      break;
    case TokenCode::Exit:
    case TokenCode::Break:
    case TokenCode::Continue:
      Advance();
      // The node kind is made from the token code's number, so NodeKind's values for exit, break
      // and continue must equal TokenCode's numbers for them.
      out = tree_.Add(static_cast<NodeKind>(CodeNumber(code)), 0, position);
      break;
    case TokenCode::Return:
      Advance();
      // An expression is required, so `return;` fails with "Unexpected symbol in expression."
      ok = PushExpression();
      if (ok) out = Finish(NodeKind::Return, 0, position, base);
      break;
    case TokenCode::Var:
    case TokenCode::GlobalVar:
      ok = Declaration(out);
      break;
    case TokenCode::Callable:
      ok = Call(out);
      break;
    case TokenCode::Semicolon:
      Advance();
      out = tree_.Add(NodeKind::EmptyStatement, 0, position);
      break;
    // This is reached when code ends where a statement is required, as in `if x` at the end of the
    // code.
    case TokenCode::EndOfCode:
      return Fail("Unexpected end of code reached.");
    default:
      ok = Assignment(out);
      break;
  }
  if (!ok) return false;
  // Any run of `;` after a statement is consumed, so `a = 1;;;` is one statement.
  while (CurrentCode() == TokenCode::Semicolon)
    Advance();
  return true;
}

// The caller has already consumed `{`. Children pushed before this call, such as a switch's
// expression, stay at the front of the node's children, because they lie above stackBase.
bool Parser::BlockStatements(NodeIndex& out, NodeKind kind, std::int32_t position,
                             std::size_t stackBase) {
  while (CurrentCode() != TokenCode::End) {
    if (AtEnd()) return Fail("Symbol } expected.");
    if (!PushStatement()) return false;
  }
  // Consumes the `}`.
  Advance();
  out = Finish(kind, 0, position, stackBase);
  return true;
}

// The children are the condition, the then-statement and, if present, the else-statement: 2 or 3
// children. An inner `if` checks for `else` first, so `else` belongs to the nearest `if`.
bool Parser::IfStatement(NodeIndex& out) {
  const std::int32_t position = CurrentPosition();
  const std::size_t base = stack_.size();
  Advance();
  if (!PushExpression()) return false;
  if (CurrentCode() == TokenCode::Then) Advance();
  if (!PushStatement()) return false;
  if (CurrentCode() == TokenCode::Else) {
    Advance();
    if (!PushStatement()) return false;
  }
  out = Finish(NodeKind::If, 0, position, base);
  return true;
}

// `for (init; cond; step) body` gives 4 children. `init` and `step` are full statements, and the
// `;` after `cond` may be left out.
bool Parser::ForStatement(NodeIndex& out) {
  const std::int32_t position = CurrentPosition();
  const std::size_t base = stack_.size();
  Advance();
  if (CurrentCode() != TokenCode::OpenParen) return Fail("Symbol ( expected.");
  Advance();
  // The statement already skips the `;` after the initial statement.
  if (!PushStatement() || !PushExpression()) return false;
  if (CurrentCode() == TokenCode::Semicolon) Advance();
  if (!PushStatement()) return false;
  if (CurrentCode() != TokenCode::CloseParen) return Fail("Symbol ) expected.");
  Advance();
  if (!PushStatement()) return false;
  out = Finish(NodeKind::For, 0, position, base);
  return true;
}

// The Switch node's first child is the expression. The statements of the braced block follow it,
// including the Case and Default markers.
bool Parser::SwitchStatement(NodeIndex& out) {
  const std::int32_t position = CurrentPosition();
  const std::size_t base = stack_.size();
  Advance();
  if (!PushExpression()) return false;
  if (CurrentCode() != TokenCode::Begin) return Fail("Symbol { expected.");
  Advance();
  return BlockStatements(out, NodeKind::Switch, position, base);
}

// Names may be separated by commas or only by spaces, and `var` with no names gives a node without
// children. Each name becomes a constant node whose argument is replaced by the variable id.
bool Parser::Declaration(NodeIndex& out) {
  const std::int32_t position = CurrentPosition();
  const NodeKind kind = CurrentCode() == TokenCode::Var ? NodeKind::Var : NodeKind::GlobalVar;
  const std::size_t base = stack_.size();
  Advance();
  while (CurrentCode() == TokenCode::Variable) {
    const Token& name = Current();
    // Declaring a built-in variable ends the compile. Parsing stops at the first such name.
    if (name.argument < kFirstUserVariableId) return Fail("Cannot redeclare a builtin variable.");
    const NodeIndex declared = tree_.AddConstant(RValue::Real(0.0), name.position);
    tree_.Node(declared).argument = name.argument;
    stack_.push_back(declared);
    Advance();
    if (CurrentCode() == TokenCode::Comma) Advance();
  }
  out = Finish(kind, 0, position, base);
  return true;
}

// The target is parsed as a postfix term, so `a.b[1]` is allowed, but a call or a unary expression
// is not a Variable node and is rejected below.
bool Parser::Assignment(NodeIndex& out) {
  const std::size_t base = stack_.size();
  NodeIndex target = 0;
  if (!PostfixTerm(target)) return false;
  if (tree_.Node(target).kind != NodeKind::Variable) return Fail("Variable name expected.");
  // The target node was already finished, so stack_ is back at `base`. The target becomes the
  // first child, the value the second.
  stack_.push_back(target);
  const TokenCode op = CurrentCode();
  if (!IsAssignmentOperator(op)) return Fail("Assignment operator expected.");
  // The node takes the operator's position, not the target's.
  const std::int32_t position = CurrentPosition();
  Advance();
  if (!PushExpression()) return false;
  out = Finish(NodeKind::Assignment, CodeNumber(op), position, base);
  return true;
}

}  // namespace vrun
