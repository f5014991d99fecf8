// Phase 4 of compiling: one pass over the code tree, every node after its children. It turns
// names declared with `var` into local references, gives variables with a constant selector
// their fixed selector, and folds operators whose operands are constants.
#pragma once

#include "script/code_tree.h"
#include "script/parser.h"

namespace vrun {

// Runs the pass from the tree's root. Stops at the first error ("Left hand side must be a
// real value." or an operator's message), which it stores in `error`.
bool RunTreePass(CodeTree& tree, CompileError& error);

}  // namespace vrun
