// The expression half of the grammar: six left-associative binary levels, unary operators
// that bind to the postfix term after them, `.` chains, calls and array references.
#include "script/function_registry.h"
#include "script/parser_state.h"

namespace vrun {

namespace {

// The binary levels run from 1 (loosest, logical) to 6 (tightest, multiplicative). BinaryLevel
// climbs through them in order.
constexpr int kLoosestLevel = 1;
constexpr int kTightestBinaryLevel = 6;

// The binding level of a binary operator token, or 0 when the token is none.
int BinaryLevelOf(TokenCode code) {
  switch (code) {
    case TokenCode::And:
    case TokenCode::Or:
    case TokenCode::Xor:
      return 1;
    case TokenCode::Less:
    case TokenCode::LessEqual:
    case TokenCode::Equal:
    case TokenCode::Assign:  // `=` and `:=` compare inside expressions
    case TokenCode::NotEqual:
    case TokenCode::GreaterEqual:
    case TokenCode::Greater:
      return 2;
    case TokenCode::BitOr:
    case TokenCode::BitAnd:
    case TokenCode::BitXor:
      return 3;
    case TokenCode::ShiftLeft:
    case TokenCode::ShiftRight:
      return 4;
    case TokenCode::Plus:
    case TokenCode::Minus:
      return 5;
    case TokenCode::Multiply:
    case TokenCode::Divide:
    case TokenCode::IntDivide:
    case TokenCode::Modulo:
      return 6;
    default:
      return 0;
  }
}

// `-` and `+` are both unary and binary. Only the position where the parser meets them decides
// which. In operand position they are unary; after an operand BinaryLevelOf reads them as level 5.
bool IsUnaryOperator(TokenCode code) {
  return code == TokenCode::Not || code == TokenCode::Minus || code == TokenCode::Plus ||
         code == TokenCode::BitNot;
}

}  // namespace

// Each parenthesised expression and each call or index argument comes through here. This makes
// each nesting one level of the depth limit.
bool Parser::Expression(NodeIndex& out) {
  DepthGuard guard(depth_);
  if (!DepthOk()) return false;
  return BinaryLevel(kLoosestLevel, out);
}

// The operands of one level are expressions of the next-tighter level, so an operator at this
// level binds looser. Example `1 + 2 * 3` at level 5: the first operand is `1`, because level 6
// stops at `+`. The right operand is Binary(*, 2, 3). The result is Binary(+, 1, Binary(*, 2, 3)).
bool Parser::BinaryLevel(int level, NodeIndex& out) {
  const auto operand = [&](NodeIndex& node) {
    return level == kTightestBinaryLevel ? UnaryTerm(node) : BinaryLevel(level + 1, node);
  };
  if (!operand(out)) return false;
  // A chain builds a tree whose left side grows one node deeper per operator, and the passes
  // over the tree recurse along it: each operator counts as a level, as a parenthesis does.
  ChainDepth chain(depth_);
  // A token of any other level ends the loop and returns to the caller's level. The loop folds to
  // the left, so `a - b - c` becomes Binary(-, Binary(-, a, b), c).
  while (BinaryLevelOf(CurrentCode()) == level) {
    const TokenCode op = CurrentCode();
    const std::int32_t position = CurrentPosition();
    // This level is taken back by the ChainDepth above when the routine returns.
    ++depth_;
    if (!DepthOk()) return false;
    Advance();
    NodeIndex right = 0;
    if (!operand(right)) return false;
    const NodeIndex children[] = {out, right};
    // The node's argument is the operator's token code number, and its children are the left and
    // right operands.
    out = tree_.Add(NodeKind::Binary, CodeNumber(op), position, children);
  }
  return true;
}

// At most one prefix operator is taken here. It applies to the whole postfix term, so `-a.b`
// negates `a.b`. `-a * b` is (-a) * b, because unary binds tighter than every binary level.
bool Parser::UnaryTerm(NodeIndex& out) {
  if (!IsUnaryOperator(CurrentCode())) return PostfixTerm(out);
  DepthGuard guard(depth_);
  if (!DepthOk()) return false;
  const TokenCode op = CurrentCode();
  const std::int32_t position = CurrentPosition();
  Advance();
  NodeIndex operand = 0;
  // A second prefix, as in `- -x`, reaches PostfixTerm, then Primary's default case, which calls
  // back into UnaryTerm.
  if (!PostfixTerm(operand)) return false;
  const NodeIndex children[] = {operand};
  out = tree_.Add(NodeKind::Unary, CodeNumber(op), position, children);
  return true;
}

// Each `.` makes the reference built so far the selector of the next one. `a.b` becomes
// Variable(b) whose first child is Variable(a), whose first child is the unqualified-selector
// constant.
bool Parser::PostfixTerm(NodeIndex& out) {
  if (!Primary(out)) return false;
  // `a.b.c` nests each reference in the selector of the next, one level per `.`.
  ChainDepth chain(depth_);
  while (CurrentCode() == TokenCode::Dot) {
    ++depth_;
    if (!DepthOk()) return false;
    Advance();
    // The selector is passed by value, so `out` can be both the selector and the destination.
    if (!VariableReference(out, out)) return false;
  }
  return true;
}

bool Parser::Primary(NodeIndex& out) {
  const Token& token = Current();
  switch (token.code) {
    case TokenCode::Constant:
      out = tree_.AddConstant(token.value, token.position);
      Advance();
      return true;
    case TokenCode::Callable:
      return Call(out);
    case TokenCode::Variable: {
      // Every Variable node gets a selector as its first child. A name with no `.` before it gets
      // the constant kUnqualifiedSelector.
      const NodeIndex selector =
          tree_.AddConstant(RValue::Real(kUnqualifiedSelector), token.position);
      return VariableReference(selector, out);
    }
    case TokenCode::OpenParen:
      Advance();
      if (!Expression(out)) return false;
      // After an expression inside parentheses, only `)` may follow.
      if (CurrentCode() != TokenCode::CloseParen) return Fail("Symbol ) expected.");
      Advance();
      return true;
    default:
      if (IsUnaryOperator(token.code)) return UnaryTerm(out);
      return Fail("Unexpected symbol in expression.");
  }
}

// The arguments are pushed on stack_ above `base` and become the Call node's children. The node's
// argument is the callable index from the token.
bool Parser::Call(NodeIndex& out) {
  const std::int32_t position = CurrentPosition();
  const std::int32_t callable = Current().argument;
  const std::size_t base = stack_.size();
  Advance();
  if (CurrentCode() != TokenCode::OpenParen) return Fail("Symbol ( expected.");
  Advance();
  while (CurrentCode() != TokenCode::CloseParen) {
    // Without this check, a missing `)` would make PushExpression fail with a less specific
    // message at the end of the code.
    if (AtEnd()) return Fail("Symbol ) expected.");
    if (!PushExpression()) return false;
    if (CurrentCode() == TokenCode::Comma) {
      Advance();
    } else if (CurrentCode() != TokenCode::CloseParen) {
      return Fail(AtEnd() ? "Symbol ) expected." : "Symbol , or ) expected.");
    }
  }
  Advance();
  const std::size_t count = stack_.size() - base;
  const int required = counts_.ArgumentCount(callable);
  // A negative required count accepts any count up to kMaxCallArguments. Otherwise the count must
  // match exactly: if f requires 2, `f(1)` fails here.
  const bool countOk = count <= static_cast<std::size_t>(kMaxCallArguments) &&
                       (required < 0 || count == static_cast<std::size_t>(required));
  if (!countOk) return Fail("Wrong number of arguments to function or script.");
  out = Finish(NodeKind::Call, callable, position, base);
  return true;
}

// The node's children are the selector, then 0, 1 or 2 index expressions. Its argument is the
// variable id.
bool Parser::VariableReference(NodeIndex selector, NodeIndex& out) {
  if (CurrentCode() != TokenCode::Variable) return Fail("Variable name expected.");
  const std::int32_t position = CurrentPosition();
  const std::int32_t id = Current().argument;
  const std::size_t base = stack_.size();
  stack_.push_back(selector);
  Advance();
  if (CurrentCode() == TokenCode::OpenBracket) {
    Advance();
    // `a[]` is the same as `a`.
    int indices = 0;
    // The `indices > 0` part keeps the loop going after a comma even when `]` comes next. So
    // `a[1,]` fails in PushExpression, while `a[]` skips the loop entirely.
    while (CurrentCode() != TokenCode::CloseBracket || indices > 0) {
      if (AtEnd()) return Fail("Symbol ] expected.");
      // A third index, as in `a[1,2,3]`, is rejected here before it is parsed.
      if (indices == 2) return Fail("Only 1- and 2-dimensional arrays are supported.");
      if (!PushExpression()) return false;
      ++indices;
      if (CurrentCode() == TokenCode::CloseBracket) break;
      if (CurrentCode() != TokenCode::Comma) {
        return Fail(AtEnd() ? "Symbol ] expected." : "Symbol , or ] expected.");
      }
      Advance();
    }
    // Consumes the closing `]`.
    Advance();
  }
  out = Finish(NodeKind::Variable, id, position, base);
  return true;
}

}  // namespace vrun
