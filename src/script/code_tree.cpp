// The code tree arena and its printed form.
#include "script/code_tree.h"

#include <utility>

namespace vrun {

// The given child indices are copied to the end of the one shared list. This keeps each node's
// children contiguous even though the children were added earlier.
NodeIndex CodeTree::Add(NodeKind kind, std::int32_t argument, std::int32_t position,
                        std::span<const NodeIndex> children) {
  RToken node;
  node.kind = kind;
  node.argument = argument;
  node.position = position;
  node.firstChild = static_cast<std::uint32_t>(childIndices_.size());
  node.childCount = static_cast<std::uint32_t>(children.size());
  childIndices_.insert(childIndices_.end(), children.begin(), children.end());
  nodes_.push_back(std::move(node));
  return static_cast<NodeIndex>(nodes_.size() - 1);
}

NodeIndex CodeTree::AddConstant(RValue value, std::int32_t position) {
  const NodeIndex index = Add(NodeKind::Constant, 0, position);
  nodes_[index].value = std::move(value);
  return index;
}

// Only childCount is reset. firstChild keeps its stale offset, which is never read with a count of
// 0. `position` is kept, so later errors still point at the folded expression.
void CodeTree::MakeConstant(NodeIndex index, RValue value) {
  RToken& node = nodes_[index];
  node.kind = NodeKind::Constant;
  node.argument = 0;
  node.value = std::move(value);
  node.childCount = 0;
}

// shrink_to_fit asks to release the storage as well as the contents. Compile clears the tree on
// failure.
void CodeTree::Clear() {
  nodes_.clear();
  nodes_.shrink_to_fit();
  childIndices_.clear();
  childIndices_.shrink_to_fit();
  root_ = 0;
}

}  // namespace vrun
