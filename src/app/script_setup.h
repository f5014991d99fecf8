// The script engine's tables, filled once at start: built-in variables, constants and
// functions; and the resolver through which code is compiled against them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "resources/game_data.h"
#include "script/constants.h"
#include "script/lexer_resolve.h"
#include "script/parser.h"

namespace vrun {

class CGameRuntime;

// Registers the built-in variables, constants and functions; false (after showing why) when
// a table refuses an entry, which is a fault of the program itself.
bool SetUpScriptEngine();

// Compiles and runs each non-empty piece of library initialization code on the game's
// temporary instance. A piece that does not compile is a fatal error; false then.
bool RunLibraryInitCode(CGameRuntime& game, const std::vector<std::string>& pieces);

// Fills the game's script table from the stored script records. A damaged record shows
// "Error: Error in resource data." and gives false.
bool LoadScripts(const RawResourceTable& records);

// The game's user constants (the first failure stops, false); its extension constants come
// earlier, with the packages. Value texts are evaluated as expressions on a temporary
// instance.
bool DefineGameConstants(const GameData& game);
ConstantEvaluator GameConstantEvaluator();

// Compiles every script of the table; the first failure is a fatal error, false then.
bool CompileScripts();

// The game whose resource names code compiled from now on sees as constants; none clears it.
void UseGameResourceNames(const GameData* game);

// Writes show_debug_message's text and a line end to standard output.
void SendDebugMessagesToStandardOutput();

// Names as game code sees them: scripts, then extension functions, then built-in functions,
// as callables; resource names, then constants, as values; variables.
class GameNameResolver : public TokenNameResolver, public CallableArgumentCounts {
 public:
  std::optional<std::int32_t> FindCallable(std::string_view name) override;
  std::optional<RValue> FindConstant(std::string_view name) override;
  std::int32_t VariableIdOf(std::string_view name) override;
  int ArgumentCount(std::int32_t callableIndex) override;
};

}  // namespace vrun
