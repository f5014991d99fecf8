// The start-up registration of every built-in function family into the function table.
#pragma once

#include <string>
#include <vector>

#include "script/function_registry.h"

namespace vrun {

// Registers all families in their fixed order. Returns one line per refused entry (a
// duplicate name, a bad count): empty when everything went in.
std::vector<std::string> RegisterAllBuiltins(FunctionTable& table = BuiltinFunctions());

}  // namespace vrun
