// The routines of the lowered form's nodes, which the lowering puts into each node.
#pragma once

#include "script/fast_frame.h"
#include "script/lowered_code.h"

namespace vrun::fast {

using lowered::Expr;
using lowered::Stmt;
using lowered::Truth;

// fast_expressions.cpp
bool EvalConstant(const Expr& node, FastFrame& frame, RValue& out);
bool EvalFail(const Expr& node, FastFrame& frame, RValue& out);
bool EvalVariable(const Expr& node, FastFrame& frame, RValue& out);
bool EvalLocalScalar(const Expr& node, FastFrame& frame, RValue& out);
bool EvalInstanceScalar(const Expr& node, FastFrame& frame, RValue& out);
bool EvalUnary(const Expr& node, FastFrame& frame, RValue& out);
// Any expression as a condition: evaluated, then tested.
Truth TestValue(const Expr& node, FastFrame& frame);

// fast_calls.cpp
bool EvalBuiltinCall(const Expr& node, FastFrame& frame, RValue& out);
bool EvalScriptCall(const Expr& node, FastFrame& frame, RValue& out);

// fast_operators.cpp
struct BinaryRoutines {
  Expr::EvalFn eval;
  Expr::TestFn test;
  Expr::RealFn real;  // null unless `pure`
};
// `pure`: both operands are pure (see Expr::real); the operator then gets a real routine of
// its own when it has an inline path for reals.
BinaryRoutines BinaryRoutinesFor(Operator op, lowered::OperandShape left,
                                 lowered::OperandShape right, bool pure);

// fast_numeric.cpp: real routines of pure nodes other than binary operators, and the routines
// that try them first.
bool RealConstant(const Expr& node, FastFrame& frame, double& out);
bool RealLocalScalar(const Expr& node, FastFrame& frame, double& out);
bool RealLocalElement(const Expr& node, FastFrame& frame, double& out);
bool RealUnary(const Expr& node, FastFrame& frame, double& out);  // unary + and -
bool RealScriptArgument(const Expr& node, FastFrame& frame, double& out);
// argument0..argument15 read through a selector that always names an instance.
bool EvalScriptArgument(const Expr& node, FastFrame& frame, RValue& out);
// A variable of self, other or the globals without indices, read through a variable list.
bool RealInstanceScalar(const Expr& node, FastFrame& frame, double& out);
bool EvalUnaryRealFirst(const Expr& node, FastFrame& frame, RValue& out);
bool EvalLocalElementRealFirst(const Expr& node, FastFrame& frame, RValue& out);
Truth TestRealFirst(const Expr& node, FastFrame& frame);

// fast_statements.cpp
StatementOutcome ExecBlock(const Stmt& node, FastFrame& frame, RValue& result);
StatementOutcome ExecAssign(const Stmt& node, FastFrame& frame, RValue& result);
// `local = value` or `local op= value` for a local without indices.
Stmt::ExecFn LocalAssignmentRoutine(bool compound, lowered::OperandShape source);
StatementOutcome ExecAssignInstance(const Stmt& node, FastFrame& frame, RValue& result);
StatementOutcome ExecAssignLocalElement(const Stmt& node, FastFrame& frame, RValue& result);
StatementOutcome ExecCall(const Stmt& node, FastFrame& frame, RValue& result);
StatementOutcome ExecIf(const Stmt& node, FastFrame& frame, RValue& result);
StatementOutcome ExecReturn(const Stmt& node, FastFrame& frame, RValue& result);
StatementOutcome ExecExit(const Stmt& node, FastFrame& frame, RValue& result);
StatementOutcome ExecBreak(const Stmt& node, FastFrame& frame, RValue& result);
StatementOutcome ExecContinue(const Stmt& node, FastFrame& frame, RValue& result);
StatementOutcome ExecNothing(const Stmt& node, FastFrame& frame, RValue& result);
StatementOutcome ExecFail(const Stmt& node, FastFrame& frame, RValue& result);
StatementOutcome ExecGlobalVar(const Stmt& node, FastFrame& frame, RValue& result);

// fast_loops.cpp
StatementOutcome ExecWhile(const Stmt& node, FastFrame& frame, RValue& result);
StatementOutcome ExecDoUntil(const Stmt& node, FastFrame& frame, RValue& result);
StatementOutcome ExecFor(const Stmt& node, FastFrame& frame, RValue& result);
// The routine of a counted for loop (CountedForStmt) comparing with `op` to a limit of shape
// `limit`; null for an operator it has no routine for.
Stmt::ExecFn CountedForRoutine(Operator op, lowered::OperandShape limit);
StatementOutcome ExecRepeat(const Stmt& node, FastFrame& frame, RValue& result);
StatementOutcome ExecSwitch(const Stmt& node, FastFrame& frame, RValue& result);

// fast_with.cpp
StatementOutcome ExecWith(const Stmt& node, FastFrame& frame, RValue& result);

}  // namespace vrun::fast
