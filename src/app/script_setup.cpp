// Filling the script engine's tables.
#include "app/script_setup.h"

#include "builtins/register_all.h"
#include "platform/messages.h"
#include "script/builtin_variables.h"
#include "script/constants.h"
#include "script/function_registry.h"
#include "script/variable_names.h"

namespace vrun {

bool SetUpScriptEngine() {
  static bool done = false;
  static bool ok = false;
  if (done) return ok;
  done = true;
  ok = RegisterGameBuiltinVariables();
  Constants().AddBuiltinConstants();
  for (const std::string& problem : RegisterAllBuiltins()) {
    ShowMessage("Built-in function not registered: " + problem);
    ok = false;
  }
  return ok;
}

std::optional<std::int32_t> GameNameResolver::FindCallable(std::string_view name) {
  int index = BuiltinFunctions().Find(name);
  if (index < 0) return std::nullopt;
  return index;
}

std::optional<RValue> GameNameResolver::FindConstant(std::string_view name) {
  return Constants().FindConstant(name);
}

std::int32_t GameNameResolver::VariableIdOf(std::string_view name) {
  return vrun::VariableIdOf(name);
}

int GameNameResolver::ArgumentCount(std::int32_t callableIndex) {
  return BuiltinArgumentCount(callableIndex);
}

}  // namespace vrun
