// The debug-message function and where its text goes: the debugger's message list in a game
// with the debugger, standard output headless and under --eval.
#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "script/function_registry.h"

namespace vrun {

using DebugMessageSink = std::function<void(std::string_view text)>;
// Where show_debug_message's text goes; without a sink it is dropped.
void SetDebugMessageSink(DebugMessageSink sink);

std::span<const BuiltinFunctionDef> DebugFunctionTable();

}  // namespace vrun
