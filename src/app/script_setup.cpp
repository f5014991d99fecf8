// Filling the script engine's tables.
#include "app/script_setup.h"

#include <cstdio>

#include "builtins/debug_functions.h"
#include "builtins/register_all.h"
#include "platform/messages.h"
#include "script/builtin_variables.h"
#include "script/compiled_code.h"
#include "script/constants.h"
#include "script/function_registry.h"
#include "script/instance_access.h"
#include "script/interpreter.h"
#include "script/runtime_errors.h"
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

bool RunLibraryInitCode(const std::vector<std::string>& pieces) {
  GameNameResolver names;
  for (const std::string& text : pieces) {
    if (text.empty()) continue;
    CCode code(text, false);
    CompileError error;
    if (!code.Compile(names, names, error)) {
      ReportRuntimeError(
          "COMPILATION ERROR in library initialization code\r" + code.FormatError(error), true);
      return false;
    }
    TemporaryInstanceAccess instances;
    Interpreter interpreter(instances);
    RValue result;
    interpreter.ExecuteCode(instances.Instance(), instances.Instance(), code, result);
  }
  return true;
}

void SendDebugMessagesToStandardOutput() {
  SetDebugMessageSink([](std::string_view message) {
    std::fwrite(message.data(), 1, message.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  });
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
