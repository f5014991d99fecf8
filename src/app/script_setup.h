// The script engine's tables, filled once at start: built-in variables, constants and
// functions; and the resolver through which code is compiled against them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "script/lexer_resolve.h"
#include "script/parser.h"

namespace vrun {

// Registers the built-in variables, constants and functions; false (after showing why) when
// a table refuses an entry, which is a fault of the program itself.
bool SetUpScriptEngine();

// Compiles and runs each non-empty piece of library initialization code on a temporary
// instance. A piece that does not compile is a fatal error; false then.
bool RunLibraryInitCode(const std::vector<std::string>& pieces);

// Writes show_debug_message's text and a line end to standard output.
void SendDebugMessagesToStandardOutput();

// Names as game code sees them: built-in functions, constants and variables. Scripts,
// extension functions and resources join later.
class GameNameResolver : public TokenNameResolver, public CallableArgumentCounts {
 public:
  std::optional<std::int32_t> FindCallable(std::string_view name) override;
  std::optional<RValue> FindConstant(std::string_view name) override;
  std::int32_t VariableIdOf(std::string_view name) override;
  int ArgumentCount(std::int32_t callableIndex) override;
};

}  // namespace vrun
