// Running a file of code with --eval.
#include "app/eval.h"

#include <cstdio>
#include <string>

#include "app/script_setup.h"
#include "platform/error_window.h"
#include "platform/file_read.h"
#include "platform/input_state.h"
#include "platform/messages.h"
#include "resources/game_data.h"
#include "runner/settings.h"
#include "runtime/game_runtime.h"
#include "script/compiled_code.h"
#include "script/error_reporting.h"

namespace vrun {
namespace {

// Game code is stored with CR LF line ends, and error positions count lines by CR; a file
// written with bare LF ends is read as if its editor had written CR LF.
std::string WithCrLfLineEnds(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

}  // namespace

int RunEval(const std::string& path) {
  const std::optional<std::string> text = ReadRegularTextFile(path);
  if (!text) {
    ShowMessage("Cannot read the file " + path + ".");
    return 1;
  }

  if (!SetUpScriptEngine()) return 1;
  SendDebugMessagesToStandardOutput();
  // The default game settings: errors are shown (as text, which answers Ignore, so the run
  // goes on) and not logged. No action runs, so messages go out without an action context.
  CErrorReporter errors(CErrorSettings::From(CGameSettings{}), CreateErrorWindow(true));
  ScopedErrorReporter installed(errors);

  GameNameResolver names;
  CCode code(WithCrLfLineEnds(*text), false);
  CompileError error;
  if (!code.Compile(names, names, error)) {
    errors.ShowError(code.FormatError(error), true);
    return 1;
  }
  // An empty game: no resources, no room, so the code's instance is the temporary one that
  // every game runs its library initialization code on.
  GameData game;
  CLoopState loop;
  CInputState input;
  CGameRuntime runtime(game, loop, input);
  RValue result;
  if (!runtime.RunOnTemporaryInstance(code, result)) {
    errors.ReportRuntimeError(runtime.Code().Pending().Format(), false);
    runtime.Code().ClearPending();
  }
  return errors.Aborting() ? 1 : 0;
}

}  // namespace vrun
