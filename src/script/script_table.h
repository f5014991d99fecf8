// The game's scripts as callables: their names and compiled code, compiling them all at load,
// and calling one with the game-wide argument array saved around the call. Script n is the
// callable index kScriptIndexBase + n.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "script/compiled_code.h"
#include "script/instance_access.h"
#include "script/value.h"

namespace vrun {

class Interpreter;
struct CodeContext;
class TokenNameResolver;
class CallableArgumentCounts;

// Recursion deeper than this ends the innermost call with kScriptCallsTooDeepMessage. The
// interpreter's own nesting bound usually stops a runaway recursion first; this one keeps the
// stack safe however the calls nest.
inline constexpr int kMaxScriptCallDepth = 4000;
inline constexpr const char* kScriptCallsTooDeepMessage = "Script calls are nested too deeply.";
inline constexpr const char* kUndefinedScriptName = "<undefined>";

class CScriptTable {
 public:
  void Clear();
  // Sets slot `index` (growing the table with empty slots) to a script, or empties it when
  // `present` is false.
  void Set(int index, std::string_view name, std::string_view text, bool present = true);
  // Appends a script and returns its index.
  int Add(std::string_view name, std::string_view text);

  int Count() const { return static_cast<int>(slots_.size()); }
  bool Exists(int index) const;
  // The name, or "<undefined>" for an empty or out-of-range index.
  std::string_view Name(int index) const;
  // The first non-empty index with exactly this name, or -1.
  int Find(std::string_view name) const;
  // The compiled code, or nullptr when the slot is empty or not compiled yet.
  const CCode* Code(int index) const;

  // Compiles every script in index order. The first failure is reported as the fatal error
  // "COMPILATION ERROR in Script: <name>" CR <message>, and compiling stops.
  bool CompileAll(TokenNameResolver& names, CallableArgumentCounts& counts);

  // Calls script `index` with the caller's self and other: saves the 16 script arguments, sets
  // them from `arguments` (the rest to 0), runs the script and restores them. A failing run
  // leaves the pending error "In script <name>:" CR <the script's error>. An empty index fails
  // without a message.
  bool Call(Interpreter& interpreter, int index, InstanceRef self, InstanceRef other,
            std::span<const RValue> arguments, RValue& result);
  // Call, for a call made by running code: self and other are the caller's.
  bool CallFromCode(Interpreter& interpreter, int index, const CodeContext& caller,
                    const RValue* arguments, std::size_t count, RValue& result);

 private:
  struct Slot {
    bool present = false;
    std::string name;
    std::string text;
    std::unique_ptr<CCode> code;
  };

  void RebuildNameIndex();

  std::vector<Slot> slots_;
  std::unordered_map<std::string, int> firstIndexByName_;
};

// The game's one script table.
CScriptTable& Scripts();

// Runs `code` the way a script call runs it (the argument saving and nesting bound of
// CScriptTable::Call). A failing run leaves the pending error `kind` + `name` + ":" CR + the
// code's error; a null code fails with "Internal Error: Executing non-compiled code.".
bool CallCodeAsScript(Interpreter& interpreter, const CCode* code, std::string_view kind,
                      std::string_view name, InstanceRef self, InstanceRef other,
                      std::span<const RValue> arguments, RValue& result);

// Calls of extension functions (callable indices from kExtensionIndexBase; `id` is the index
// minus that base). The program installs the handler once its packages are prepared; without
// one such calls fail.
using ExtensionCallHandler =
    std::function<bool(Interpreter& interpreter, std::int32_t id, InstanceRef self,
                       InstanceRef other, std::span<const RValue> arguments, RValue& result)>;
void SetExtensionCallHandler(ExtensionCallHandler handler);

// Makes the interpreter run script calls (callable indices from kScriptIndexBase up to the
// extension functions) through `table`, and extension function calls through the handler.
void ConnectScriptTable(Interpreter& interpreter, CScriptTable& table = Scripts());

// Calls any callable with self and other: a built-in function (below kScriptIndexBase) through
// the game's function table, a script through Scripts(), an extension function through the
// installed handler. At most kMaxCallArguments arguments are passed. False when a script or
// extension call failed (its error is then pending on the interpreter).
bool CallCallable(Interpreter& interpreter, std::int32_t callable, InstanceRef self,
                  InstanceRef other, std::span<const RValue> arguments, RValue& result);

}  // namespace vrun
