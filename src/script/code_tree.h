// The code tree of compiled game code: `RToken` nodes kept in one arena per tree. Children of a
// node are a contiguous run of node indices, so building a tree allocates per tree, not per
// node, and dropping it frees everything at once.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "script/value.h"

namespace vrun {

// Node kinds; where a token code exists the node kind carries the same number.
enum class NodeKind : std::int32_t {
  EmptyProgram = -2,
  EmptyStatement = -1,  // also a node that was reset and never filled
  Constant = 5,
  Call = 6,
  Variable = 7,
  FixedVariable = 8,  // the selector is in RToken::selector; children are ignored
  If = 13,
  While = 16,
  DoUntil = 17,
  For = 18,
  Repeat = 20,
  Exit = 21,
  Break = 22,
  Continue = 23,
  With = 24,
  Return = 25,
  Switch = 26,
  Case = 27,
  Default = 28,
  Var = 29,
  GlobalVar = 30,
  Assignment = 101,
  Block = 1000,
  Unary = 1010,
  Binary = 1011,
};

// The selector of an unqualified name, and of a name declared with `var`.
inline constexpr std::int32_t kUnqualifiedSelector = -6;
inline constexpr std::int32_t kLocalSelector = -7;

using NodeIndex = std::uint32_t;

struct RToken {
  NodeKind kind = NodeKind::EmptyStatement;
  std::int32_t argument = 0;     // operator or assignment code, callable index or variable id
  std::int32_t selector = 0;     // FixedVariable only
  RValue value;                  // Constant only
  std::int32_t position = 0;     // 1-based position in the source text
  std::uint32_t firstChild = 0;  // offset into the tree's child index list
  std::uint32_t childCount = 0;
};

class CodeTree {
 public:
  // Appends a node whose children are `children` (already in the tree) and returns its index.
  NodeIndex Add(NodeKind kind, std::int32_t argument, std::int32_t position,
                std::span<const NodeIndex> children = {});
  NodeIndex AddConstant(RValue value, std::int32_t position);

  RToken& Node(NodeIndex index) { return nodes_[index]; }
  const RToken& Node(NodeIndex index) const { return nodes_[index]; }
  std::span<const NodeIndex> Children(const RToken& node) const {
    return std::span<const NodeIndex>(childIndices_).subspan(node.firstChild, node.childCount);
  }
  NodeIndex Child(const RToken& node, std::uint32_t i) const {
    return childIndices_[node.firstChild + i];
  }
  // Turns a node into a constant leaf; its former children stay in the arena, unreferenced.
  void MakeConstant(NodeIndex index, RValue value);

  NodeIndex Root() const { return root_; }
  void SetRoot(NodeIndex root) { root_ = root; }
  bool Empty() const { return nodes_.empty(); }
  std::size_t NodeCount() const { return nodes_.size(); }
  void Clear();

 private:
  std::vector<RToken> nodes_;
  std::vector<NodeIndex> childIndices_;
  NodeIndex root_ = 0;
};

// Names for the printed form; either may be empty, then ids print as numbers.
struct TreeNames {
  std::function<std::string(std::int32_t)> variable;
  std::function<std::string(std::int32_t)> callable;
};

// A compact one-line form of the subtree at `index`, for tests and debugging:
// `(block (= -6.x (+ -6.a 2)))`. Fixed-selector variables print as `selector.name`, other
// variables as `(var name selector index...)`.
std::string DescribeTree(const CodeTree& tree, NodeIndex index, const TreeNames& names = {});

}  // namespace vrun
