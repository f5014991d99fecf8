// Filling the script engine's tables.
#include "app/script_setup.h"

#include <cstdio>

#include "app/prepare_extensions.h"
#include "builtins/debug_functions.h"
#include "builtins/register_all.h"
#include "platform/messages.h"
#include "resources/script_record.h"
#include "runtime/game_runtime.h"
#include "runtime/instance_variables.h"
#include "script/builtin_variables.h"
#include "script/compiled_code.h"
#include "script/constants.h"
#include "script/function_registry.h"
#include "script/instance_access.h"
#include "script/interpreter.h"
#include "script/runtime_errors.h"
#include "script/script_table.h"
#include "script/variable_names.h"

namespace vrun {

// The statics make registration happen once per process: later calls return the first result, even
// a failed one, without registering again.
bool SetUpScriptEngine() {
  static bool done = false;
  static bool ok = false;
  if (done) return ok;
  done = true;
  ok = RegisterGameBuiltinVariables() && RegisterGameInstanceVariables();
  Constants().AddBuiltinConstants();
  // Every refused built-in is shown, not just the first, and each one makes the result false.
  for (const std::string& problem : RegisterAllBuiltins()) {
    ShowMessage("Built-in function not registered: " + problem);
    ok = false;
  }
  return ok;
}

// Only a compile failure stops and gives false. A run failure is reported as non-fatal and cleared
// so the next piece starts with nothing pending, and the loop goes on.
bool RunLibraryInitCode(CGameRuntime& game, const std::vector<std::string>& pieces) {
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
    RValue result;
    if (!game.RunOnTemporaryInstance(code, result)) {
      ReportRuntimeError(game.Code().Pending().Format(), false);
      game.Code().ClearPending();
    }
  }
  return true;
}

bool LoadScripts(const RawResourceTable& records) {
  CScriptTable& scripts = Scripts();
  scripts.Clear();
  // Slot index i becomes script index i, so gaps keep their numbering; the first damaged record
  // stops loading and leaves the earlier scripts set.
  for (std::size_t i = 0; i < records.slots.size(); ++i) {
    const auto& slot = records.slots[i];
    if (!slot) continue;
    std::optional<std::string> text = ReadScriptRecord(slot->record);
    if (!text) {
      ShowMessage("Error: Error in resource data.");
      return false;
    }
    scripts.Set(static_cast<int>(i), slot->name, *text);
  }
  return true;
}

ConstantEvaluator GameConstantEvaluator() {
  // Each evaluation compiles the text and runs it in a fresh interpreter on a temporary instance.
  // Any compile or run failure gives nullopt, and the error text is dropped.
  return [](std::string_view valueText) -> std::optional<RValue> {
    GameNameResolver names;
    CCode code(valueText, true);
    CompileError error;
    if (!code.Compile(names, names, error)) return std::nullopt;
    TemporaryInstanceAccess instances;
    Interpreter interpreter(instances);
    ConnectScriptTable(interpreter);
    RValue value;
    if (!interpreter.EvaluateCode(instances.Instance(), instances.Instance(), code, value)) {
      return std::nullopt;
    }
    return value;
  };
}

bool DefineGameConstants(const GameData& game) {
  const ConstantEvaluator evaluate = GameConstantEvaluator();
  const ConstantMessageSink show = [](std::string_view message) { ShowMessage(message); };
  return Constants().DefineUserConstants(game.constants, evaluate, show);
}

bool CompileScripts() {
  GameNameResolver names;
  return Scripts().CompileAll(names, names);
}

void SendDebugMessagesToStandardOutput() {
  SetDebugMessageSink([](std::string_view message) {
    std::fwrite(message.data(), 1, message.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  });
}

// A script n gives kScriptIndexBase + n, an extension id gives kExtensionIndexBase + id, and a
// built-in gives its own index. ArgumentCount decodes these by comparing against the bases.
std::optional<std::int32_t> GameNameResolver::FindCallable(std::string_view name) {
  // Scripts come first, so a script named like an extension or built-in function replaces it.
  const int script = Scripts().Find(name);
  if (script >= 0) return kScriptIndexBase + script;
  const std::int32_t extension = GameExtensions().FindByName(name);
  if (extension >= 0) return kExtensionIndexBase + extension;
  const int index = BuiltinFunctions().Find(name);
  if (index < 0) return std::nullopt;
  return index;
}

namespace {

// With no game set, FindConstant sees only script names and constants; the game pointed to must
// stay alive while it is set.
const GameData* gameWithNames = nullptr;

// The index of `name` in the first of the tables that has it, or -1.
template <typename... Tables>
std::int32_t FindInFirstTable(std::string_view name, const Tables&... tables) {
  std::int32_t found = -1;
  // The fold's || stops at the first table whose Find is non-negative, so found keeps that index.
  // For example, if objects gives -1 and sprites gives 4, found is 4 and sounds is never asked; if
  // every table gives -1, found ends at -1.
  static_cast<void>((((found = tables.Find(name)) >= 0) || ...));
  return found;
}

}  // namespace

void UseGameResourceNames(const GameData* game) {
  gameWithNames = game;
}

std::optional<RValue> GameNameResolver::FindConstant(std::string_view name) {
  // Kinds in the order the lexer looks them up: objects, sprites, sounds, backgrounds, paths,
  // fonts, time lines, scripts, rooms, trigger constant names.
  const ResourceNameLookup resources =
      [](std::string_view resource) -> std::optional<std::int32_t> {
    // gameWithNames is read when the lookup runs, not when the resolver is made.
    const GameData* game = gameWithNames;
    if (game) {
      const std::int32_t found =
          FindInFirstTable(resource, game->objects, game->sprites, game->sounds, game->backgrounds,
                           game->paths, game->fonts, game->timeLines);
      if (found >= 0) return found;
    }
    // Scripts are looked up even with no game set.
    const int script = Scripts().Find(resource);
    if (script >= 0) return script;
    if (game) {
      if (const std::int32_t room = game->rooms.Find(resource); room >= 0) return room;
      const std::int32_t trigger = FindTriggerByConstantName(game->triggers, resource);
      if (trigger >= 0) return trigger;
    }
    return std::nullopt;
  };
  return FindNamedValue(name, resources, Constants());
}

std::int32_t GameNameResolver::VariableIdOf(std::string_view name) {
  return vrun::VariableIdOf(name);
}

int GameNameResolver::ArgumentCount(std::int32_t callableIndex) {
  // Extension indexes are shifted back to ids, and an id with no function gives kNoArgumentCount;
  // any script accepts any count; everything lower is a built-in.
  if (callableIndex >= kExtensionIndexBase) {
    return GameExtensions().ArgumentCount(callableIndex - kExtensionIndexBase);
  }
  if (callableIndex >= kScriptIndexBase) return kAnyArgumentCount;
  return BuiltinArgumentCount(callableIndex);
}

}  // namespace vrun
