// Preparing extension packages, finding and calling their functions, and the
// initialization and finalization calls.
#include "app/prepare_extensions.h"

#include <algorithm>
#include <utility>

#include "app/extension_files.h"
#include "app/script_setup.h"
#include "platform/messages.h"
#include "script/code_context.h"
#include "script/constants.h"
#include "script/interpreter.h"
#include "script/runtime_errors.h"
#include "script/script_table.h"

namespace vrun {

namespace {

// Replaces whatever is pending with `message`, which carries no code position of its own.
void SetPendingMessage(Interpreter& interpreter, std::string message) {
  interpreter.ClearPending();
  CodeContext noCode;
  interpreter.Fail(noCode, 0, std::move(message));
}

// A calling-convention value of 12 sets cCall, and a type value of 1 marks a string result or
// argument; every other value gives false.
ExternalFunctionDefinition DefinitionOf(const CExtensionFunction& function,
                                        std::string libraryPath) {
  ExternalFunctionDefinition definition;
  definition.libraryPath = std::move(libraryPath);
  definition.externalName = function.externalName;
  definition.cCall = function.callingConvention == 12;
  definition.resultIsString = function.resultType == 1;
  // All 16 flags are read from argumentTypes whatever argumentCount says, so argumentTypes[0] to
  // [15] are always read.
  for (std::size_t i = 0; i < definition.argumentIsString.size(); ++i)
    definition.argumentIsString[i] = function.argumentTypes[i] == 1;
  definition.argumentCount = function.argumentCount;
  return definition;
}

}  // namespace

// With NoExternalFunctions installed here and as SetExternalFunctions' fallback, external_ is
// never null in the shown code, and every library definition gives -1 until a real implementation
// is supplied.
CPreparedExtensions::CPreparedExtensions() : external_(std::make_unique<NoExternalFunctions>()) {}

void CPreparedExtensions::Clear() {
  functions_.clear();
  firstIdByName_.clear();
  fileCalls_.clear();
}

void CPreparedExtensions::SetExternalFunctions(std::unique_ptr<ExternalFunctions> external) {
  // A null argument falls back to NoExternalFunctions, so DefineFunctions and Call can use
  // external_ without checking it.
  external_ = external ? std::move(external) : std::make_unique<NoExternalFunctions>();
}

// Two passes: the first finds the highest in-range id so functions_ is sized once, and the second
// fills the entries. For example, ids 3 and 7 give a table of 8 whose entries 0-2 and 4-6 stay
// absent (present false). With no valid id, highest stays -1 and the table is empty.
void CPreparedExtensions::AddFunctions(const std::vector<CExtensionPackage>& packages) {
  // Clearing first means a second call keeps no names or file calls from an earlier set of
  // packages.
  Clear();
  // Ids were checked against kMaxExtensionFunctionId when the packages were read; the check
  // here keeps the tables bounded for packages made some other way.
  std::int32_t highest = -1;
  for (const CExtensionPackage& package : packages) {
    for (const CExtensionFile& file : package.files) {
      for (const CExtensionFunction& function : file.functions) {
        if (function.id >= 0 && function.id <= kMaxExtensionFunctionId)
          highest = std::max(highest, function.id);
      }
    }
  }
  functions_.resize(static_cast<std::size_t>(highest + 1));

  for (const CExtensionPackage& package : packages) {
    for (const CExtensionFile& file : package.files) {
      FileCalls calls{file.initFunction, file.finalFunction, {}};
      for (const CExtensionFunction& function : file.functions) {
        if (function.id < 0 || function.id > kMaxExtensionFunctionId) continue;
        // Ids are unique in a well-made game; should two functions share one, the later
        // function owns the id, as it does in the tables DefineFunctions fills.
        Function& entry = functions_[static_cast<std::size_t>(function.id)];
        entry.present = true;
        entry.name = function.name;
        entry.argumentCount = function.argumentCount;
        // Until DefineFunctions runs, an entry has no code and external id -1, so IsScriptFunction
        // is false and Call would hand -1 to external_.
        entry.externalId = -1;
        entry.code.reset();
        // emplace leaves an existing key alone, so a name maps to its first id in package, file
        // and function order. A duplicated id, by contrast, goes to the later function.
        firstIdByName_.emplace(function.name, function.id);
        calls.functions.emplace_back(function.name, function.id);
      }
      // Files naming neither function are dropped, as CallFileFunctions would have nothing to call
      // for them.
      if (!calls.initFunction.empty() || !calls.finalFunction.empty())
        fileCalls_.push_back(std::move(calls));
    }
  }
}

// functions_ is indexed without a size check, so this must follow AddFunctions with the same
// packages, which sized the table to cover every in-range id.
bool CPreparedExtensions::DefineFunctions(const std::vector<CExtensionPackage>& packages,
                                          std::string_view tempFolder, TokenNameResolver& names,
                                          CallableArgumentCounts& counts) {
  for (const CExtensionPackage& package : packages) {
    for (const CExtensionFile& file : package.files) {
      const bool library = file.kind == static_cast<std::int32_t>(ExtensionFileKind::Library);
      const bool script = file.kind == static_cast<std::int32_t>(ExtensionFileKind::Script);
      // Functions of other file kinds stay present with no code and external id -1, so Call sends
      // them to external_.
      if (!library && !script) continue;
      const std::optional<std::string> path = ExtensionFilePath(tempFolder, package, file);
      for (const CExtensionFunction& function : file.functions) {
        if (function.id < 0 || function.id > kMaxExtensionFunctionId) continue;
        Function& entry = functions_[static_cast<std::size_t>(function.id)];
        if (library) {
          // A file whose name could not be written has no library to load: its definition
          // fails as a missing library's would.
          entry.externalId = path ? external_->Define(DefinitionOf(function, *path)) : -1;
          continue;
        }
        // A script function with empty code keeps no CCode; Call then treats it like a library
        // function with external id -1.
        if (function.code.empty()) continue;
        auto code = std::make_unique<CCode>(function.code, false);
        CompileError error;
        if (!code->Compile(names, counts, error)) {
          ReportRuntimeError("COMPILATION ERROR in extension package " + package.name + "\r" +
                                 code->FormatError(error),
                             true);
          // Stopping here leaves the earlier entries defined and the later ones with neither code
          // nor external id.
          return false;
        }
        entry.code = std::move(code);
      }
    }
  }
  return true;
}

const CPreparedExtensions::Function* CPreparedExtensions::At(std::int32_t id) const {
  // This one check serves every lookup: a negative id, one past the table, or a gap between ids
  // all give null.
  if (id < 0 || static_cast<std::size_t>(id) >= functions_.size()) return nullptr;
  const Function& function = functions_[static_cast<std::size_t>(id)];
  return function.present ? &function : nullptr;
}

std::int32_t CPreparedExtensions::FindByName(std::string_view name) const {
  const auto found = firstIdByName_.find(std::string(name));
  return found == firstIdByName_.end() ? -1 : found->second;
}

std::int32_t CPreparedExtensions::ArgumentCount(std::int32_t id) const {
  const Function* function = At(id);
  return function ? function->argumentCount : kNoArgumentCount;
}

std::string_view CPreparedExtensions::Name(std::int32_t id) const {
  const Function* function = At(id);
  return function ? std::string_view(function->name) : std::string_view();
}

bool CPreparedExtensions::IsScriptFunction(std::int32_t id) const {
  const Function* function = At(id);
  return function && function->code;
}

std::int32_t CPreparedExtensions::ExternalId(std::int32_t id) const {
  const Function* function = At(id);
  return function ? function->externalId : -1;
}

bool CPreparedExtensions::Call(Interpreter& interpreter, std::int32_t id, InstanceRef self,
                               InstanceRef other, std::span<const RValue> arguments,
                               RValue& result) {
  const Function* function = At(id);
  if (function == nullptr) return false;
  // Secure mode is tested only after the id is found, so an unknown id fails without a message
  // even in secure mode.
  if (secureMode_) {
    SetPendingMessage(interpreter, kExtensionSecureModeMessage);
    return false;
  }
  if (function->code) {
    return CallCodeAsScript(interpreter, function->code.get(), "In extension function ",
                            function->name, self, other, arguments, result);
  }
  // Any function without code ends here, including one whose external id is -1; this path always
  // reports success.
  result = external_->Call(function->externalId, arguments);
  return true;
}

// Secure mode is checked only when a file names a function for this phase, so with none to call
// this returns true even in secure mode.
bool CPreparedExtensions::CallFileFunctions(bool initialization) {
  for (const FileCalls& file : fileCalls_) {
    const std::string& name = initialization ? file.initFunction : file.finalFunction;
    if (name.empty()) continue;
    if (secureMode_) {
      ReportRuntimeError(kExtensionSecureModeMessage, true);
      return false;
    }
    // The name is searched only among this file's own functions, in file order, not through
    // firstIdByName_, so a same-named function of another file is never chosen.
    const auto found =
        std::find_if(file.functions.begin(), file.functions.end(),
                     [&name](const auto& function) { return function.first == name; });
    if (found == file.functions.end()) {
      ReportRuntimeError((initialization ? "Could not locate initialization function "
                                         : "Could not locate finalization function ") +
                             name,
                         true);
      return false;
    }
    // Each call gets a fresh temporary instance and interpreter wired to the script table, so
    // nothing pending carries over from the previous file's call.
    TemporaryInstanceAccess instances;
    Interpreter interpreter(instances);
    ConnectScriptTable(interpreter);
    RValue result;
    if (!Call(interpreter, found->second, instances.Instance(), instances.Instance(), {}, result)) {
      const PendingCodeError& pending = interpreter.Pending();
      // When nothing is pending, an empty message is still reported as fatal.
      ReportRuntimeError(pending.pending ? pending.Format() : std::string(), true);
      return false;
    }
  }
  return true;
}

CPreparedExtensions& GameExtensions() {
  // A function-local static, built on first use; the resolver, the call handler and the start-up
  // hooks all share this one object.
  static CPreparedExtensions extensions;
  return extensions;
}

// Constants are defined after AddFunctions, so their value texts can name extension functions.
// They come before DefineFunctions, so those functions have neither code nor external id yet.
// Secure mode does not stop preparation; only calls are refused.
bool PrepareGameExtensions(const std::vector<CExtensionPackage>& packages,
                           std::string_view tempFolder, bool secureMode) {
  // Write problems are only shown; preparation goes on regardless.
  WriteExtensionFiles(packages, tempFolder,
                      [](const std::string& message) { ShowMessage(message); });
  CPreparedExtensions& prepared = GameExtensions();
  prepared.SetSecureMode(secureMode);
  prepared.AddFunctions(packages);
  // The handler reaches the object through GameExtensions() each time instead of capturing
  // `prepared`.
  SetExtensionCallHandler([](Interpreter& interpreter, std::int32_t id, InstanceRef self,
                             InstanceRef other, std::span<const RValue> arguments, RValue& result) {
    return GameExtensions().Call(interpreter, id, self, other, arguments, result);
  });

  Constants().DefineExtensionConstants(packages, GameConstantEvaluator(),
                                       [](std::string_view message) { ShowMessage(message); });
  GameNameResolver names;
  // The same resolver serves as both the name resolver and the argument-count source.
  return prepared.DefineFunctions(packages, tempFolder, names, names);
}

}  // namespace vrun
