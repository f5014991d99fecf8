// The lowered form of compiled code: the code tree turned once into nodes that carry the
// routine that runs them, with every name already resolved. `var` locals are slots of the run's
// frame, variables keep a cache of where they were last found, calls know their callable and
// operators their operand shapes. Statements give an outcome code; expressions give an RValue
// and report failure by returning false. The behaviour is the tree walker's, node for node.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "script/builtin.h"
#include "script/interpreter_outcome.h"
#include "script/operators.h"
#include "script/value.h"
#include "script/variables.h"

namespace vrun {

class CCode;
class FunctionTable;
struct FastFrame;

namespace lowered {

// A condition's answer: its truth, a failure (an error is pending), or a string value, which
// each statement rejects with its own message.
enum class Truth : std::uint8_t { False, True, Failed, NotReal };

struct Node {
  virtual ~Node() = default;
};

struct Expr : Node {
  using EvalFn = bool (*)(const Expr& node, FastFrame& frame, RValue& out);
  using TestFn = Truth (*)(const Expr& node, FastFrame& frame);
  using RealFn = bool (*)(const Expr& node, FastFrame& frame, double& out);

  EvalFn eval = nullptr;
  TestFn test = nullptr;  // evaluates the node as a condition
  // Set only for a pure node: one whose evaluation has no effect but its value or an error
  // (constants, locals, arithmetic on them). Gives the value when it is a real with no string
  // part and no error arises; otherwise false, having done nothing, and `eval` answers.
  RealFn real = nullptr;
  std::int32_t position = 0;  // of the tree node, for errors
  std::int32_t depth = 0;     // nesting depth the tree walker would be at

  bool Eval(FastFrame& frame, RValue& out) const { return eval(*this, frame, out); }
  Truth Test(FastFrame& frame) const { return test(*this, frame); }
};

struct Stmt : Node {
  using ExecFn = StatementOutcome (*)(const Stmt& node, FastFrame& frame, RValue& result);

  ExecFn exec = nullptr;
  std::int32_t position = 0;

  StatementOutcome Exec(FastFrame& frame, RValue& result) const {
    return exec(*this, frame, result);
  }
};

struct ConstantExpr : Expr {
  RValue value;
};

// A node the tree walker rejects when it runs; fails with `message`.
struct FailExpr : Expr {
  std::string message;
};

// How a variable reference finds its store, decided when the code is lowered.
enum class SelectorMode : std::uint8_t {
  Local,        // `var` local or `local.`: a frame slot
  Unqualified,  // the global variable when marked with globalvar, else self's
  Global,
  Self,
  Other,
  Fixed,    // any other constant selector (all, noone, an object, an instance id)
  Dynamic,  // a selector computed at run time
};

struct VariableSite {
  std::int32_t id = 0;
  std::int32_t position = 0;
  SelectorMode mode = SelectorMode::Unqualified;
  std::int32_t selector = 0;           // Fixed
  std::uint32_t slot = 0;              // Local
  const Expr* selectorExpr = nullptr;  // Dynamic
  std::array<const Expr*, 2> indices{};
  std::uint8_t indexCount = 0;
  // A built-in variable of global scope, which ignores the instance: read and written through
  // the built-in variable table directly when the selector names an instance.
  bool globalBuiltin = false;
  // One of the script arguments: argument0..argument15 as 0..15, the array `argument` as
  // kArgumentArray; -1 for any other variable. Their values live in ScriptArguments().
  std::int8_t scriptArgument = -1;
  mutable VariableCache cache;

  static constexpr std::int8_t kArgumentArray = 16;
};

struct VariableExpr : Expr {
  VariableSite site;
};

struct UnaryExpr : Expr {
  const Expr* operand = nullptr;
  Operator op = Operator::Minus;
};

// How a binary operator gets an operand: by running its node, from the node's constant, or
// straight from a local's slot.
enum class OperandShape : std::uint8_t { Node, Constant, Local };

struct Operand {
  OperandShape shape = OperandShape::Node;
  const Expr* node = nullptr;
  RValue constant;
  std::uint32_t slot = 0;     // Local
  std::int32_t id = 0;        // Local: for the message when it is unset
  std::int32_t position = 0;  // of the operand's tree node
};

struct BinaryExpr : Expr {
  Operand left;
  Operand right;
  Operator op = Operator::Plus;
};

struct CallExpr : Expr {
  std::vector<const Expr*> arguments;
  std::int32_t callable = 0;
  // The routine of a built-in function as found in `table`, so later calls skip the look-up.
  mutable const FunctionTable* table = nullptr;
  mutable BuiltinRoutine routine = nullptr;
};

struct BlockStmt : Stmt {
  std::vector<const Stmt*> statements;
};

struct AssignStmt : Stmt {
  VariableSite target;
  const Expr* value = nullptr;
  Operand source;                  // the value as an operand, for the routines of local targets
  Operator op = Operator::Assign;  // the operator of a compound assignment, else Assign
};

struct CallStmt : Stmt {
  const CallExpr* call = nullptr;
};

struct IfStmt : Stmt {
  const Expr* condition = nullptr;
  const Stmt* then = nullptr;
  const Stmt* otherwise = nullptr;  // may be absent
};

// while, do-until and for.
struct LoopStmt : Stmt {
  const Expr* condition = nullptr;
  const Stmt* body = nullptr;
  const Stmt* initial = nullptr;  // for only
  const Stmt* step = nullptr;     // for only
};

// A for loop counting a local up or down: `for (...; local cmp limit; local += step)` with a
// constant step and a constant or local limit. While the local holds a real its test and step
// run inline; otherwise they run as in any for loop.
struct CountedForStmt : LoopStmt {
  std::uint32_t counter = 0;  // the local's slot
  double increment = 0;
};

struct RepeatStmt : Stmt {
  const Expr* count = nullptr;
  const Stmt* body = nullptr;
};

struct WithStmt : Stmt {
  const Expr* target = nullptr;
  const Stmt* body = nullptr;
};

struct ReturnStmt : Stmt {
  const Expr* value = nullptr;  // may be absent
};

// exit, break, continue and var: their exec routine gives the outcome.
struct PlainStmt : Stmt {};

struct FailStmt : Stmt {
  std::string message;
};

struct GlobalVarStmt : Stmt {
  std::vector<std::int32_t> ids;
};

struct SwitchStmt : Stmt {
  enum class EntryKind : std::uint8_t { Statement, Case, Default };
  struct Entry {
    EntryKind kind = EntryKind::Statement;
    const Stmt* statement = nullptr;  // Statement
    const Expr* label = nullptr;      // Case; absent for a label without an expression
    std::int32_t position = 0;        // Case
  };
  const Expr* value = nullptr;
  std::vector<Entry> entries;
};

struct LoweredCode {
  std::vector<std::unique_ptr<Node>> nodes;  // owns every node
  const Expr* rootExpression = nullptr;      // an expression code
  const Stmt* rootStatement = nullptr;       // a program
  std::vector<std::int32_t> localIds;        // the variable id of each local slot
  // The deepest nesting any node reaches, counted as the tree walker counts it.
  int maxDepth = 0;

  // The slot of a local id, or -1 when the code never names it as a local.
  std::int32_t SlotOf(std::int32_t id) const {
    for (std::size_t i = 0; i < localIds.size(); ++i) {
      if (localIds[i] == id) return static_cast<std::int32_t>(i);
    }
    return -1;
  }

  template <typename T>
  T& Make() {
    auto node = std::make_unique<T>();
    T& made = *node;
    nodes.push_back(std::move(node));
    return made;
  }
};

}  // namespace lowered

// The lowered form of a compiled program or expression (not of a constant expression).
std::unique_ptr<lowered::LoweredCode> LowerCode(const CCode& code);

}  // namespace vrun
