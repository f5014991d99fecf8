// Preparing actions for execution: variable and code actions become code, code is compiled,
// each argument becomes a constant or a compiled expression, and the function an action calls
// is looked up by name. The compiled form (CActionCode) hangs on the action it was made from.
// Only the script engine is needed here, not the rest of the program.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "resources/action.h"
#include "resources/event.h"
#include "script/action_code.h"
#include "script/compiled_code.h"
#include "script/value.h"

namespace vrun {

// Looks up the callable the action names (scripts, extension functions, built-in functions,
// as `names` orders them) into functionIndex, -1 when there is none. An action that calls a
// function it cannot find is passed to `unresolved`.
void ResolveActionFunction(CAction& action, TokenNameResolver& names,
                           const std::function<void(const CAction&)>& unresolved);

// Prepares the action once (an action already prepared is left alone). On a compile error the
// action keeps whatever was prepared so far, `failure` holds the message
// ("COMPILATION ERROR in code action" or "... in argument <i>", CR, the compiler's message)
// and the result is false.
bool PrepareAction(CAction& action, TokenNameResolver& names, CallableArgumentCounts& counts,
                   std::string& failure);

// The message box text for an action function that is not found.
std::string UnresolvedFunctionMessage(std::string_view functionName);

}  // namespace vrun
