// Running a file of code with --eval.
#include "app/eval.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/script_setup.h"
#include "platform/messages.h"
#include "script/compiled_code.h"
#include "script/instance_access.h"
#include "script/interpreter.h"
#include "script/runtime_errors.h"

namespace vrun {

int RunEval(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ShowMessage("Cannot read the file " + path + ".");
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();

  if (!SetUpScriptEngine()) return 1;
  SendDebugMessagesToStandardOutput();
  // Errors are shown and the run goes on, as the error window's Ignore would have it.
  ScopedRuntimeErrorHandler errors(
      [](std::string_view message, bool /*fatal*/) { ShowMessage(message); });

  GameNameResolver names;
  CCode code(text.str(), false);
  CompileError error;
  if (!code.Compile(names, names, error)) {
    ShowMessage(code.FormatError(error));
    return 1;
  }
  TemporaryInstanceAccess instances;
  Interpreter interpreter(instances);
  RValue result;
  interpreter.ExecuteCode(instances.Instance(), instances.Instance(), code, result);
  return 0;
}

}  // namespace vrun
