// Extension packages at run time: their functions prepared by id (compiled script functions,
// external ids of library functions), found by name or id and called from game code, and the
// initialization and finalization calls at each game start and end. Library functions are
// defined and called through ExternalFunctions, which the program supplies; until it does,
// every definition fails as a library that cannot be loaded would.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "resources/extension_package.h"
#include "script/compiled_code.h"
#include "script/function_registry.h"
#include "script/instance_access.h"
#include "script/value.h"

namespace vrun {

class Interpreter;
class TokenNameResolver;
class CallableArgumentCounts;

inline constexpr const char* kExtensionSecureModeMessage =
    "In secure mode you cannot use extension packages.";

// What a library function of a package is defined with.
struct ExternalFunctionDefinition {
  std::string libraryPath;
  std::string externalName;
  bool cCall = false;
  bool resultIsString = false;
  std::array<bool, 16> argumentIsString{};
  std::int32_t argumentCount = -1;
};

// The dynamic-library calls that library functions go through.
class ExternalFunctions {
 public:
  virtual ~ExternalFunctions() = default;
  // The external id of the defined function, or -1 when it cannot be defined.
  virtual std::int32_t Define(const ExternalFunctionDefinition& definition) = 0;
  // Calls a defined function; an id that names none gives the real 0.
  virtual RValue Call(std::int32_t externalId, std::span<const RValue> arguments) = 0;
};

// No library calls: definitions fail, calls give the real 0.
class NoExternalFunctions final : public ExternalFunctions {
 public:
  std::int32_t Define(const ExternalFunctionDefinition&) override { return -1; }
  RValue Call(std::int32_t, std::span<const RValue>) override { return RValue(); }
};

class CPreparedExtensions {
 public:
  CPreparedExtensions();

  // Forgets every function; the external functions and secure mode stay.
  void Clear();
  void SetSecureMode(bool on) { secureMode_ = on; }
  void SetExternalFunctions(std::unique_ptr<ExternalFunctions> external);

  // Sizes the tables to the highest id + 1 and records every function's name and argument
  // count, so that code can name the functions before they are defined.
  void AddFunctions(const std::vector<CExtensionPackage>& packages);

  // Defines the library functions (the file's path inside the temporary folder) and compiles
  // the script functions that have code, in package, file and function order. At the first
  // script function that does not compile, reports "COMPILATION ERROR in extension package "
  // <package> CR <message> as a fatal error and gives false.
  bool DefineFunctions(const std::vector<CExtensionPackage>& packages, std::string_view tempFolder,
                       TokenNameResolver& names, CallableArgumentCounts& counts);

  // The id of the first function with exactly this name (packages, files and functions in
  // order), or -1.
  std::int32_t FindByName(std::string_view name) const;
  // The function's argument count (-1 any), or -100 when no function has this id.
  std::int32_t ArgumentCount(std::int32_t id) const;
  // The function's name, or the empty text.
  std::string_view Name(std::int32_t id) const;
  bool IsScriptFunction(std::int32_t id) const;
  std::int32_t ExternalId(std::int32_t id) const;

  // Calls function `id`: no function fails without a message; secure mode fails with
  // kExtensionSecureModeMessage; a script function runs like a script (a failure reads
  // "In extension function <name>:" CR <error>); anything else is an external call, which
  // succeeds with its result.
  bool Call(Interpreter& interpreter, std::int32_t id, InstanceRef self, InstanceRef other,
            std::span<const RValue> arguments, RValue& result);

  // Calls every file's initialization (or finalization) function, packages and files in order,
  // each with a temporary instance as self and other. Secure mode, a function the file does
  // not have, or a failing call is reported as a fatal error and stops the calls: false then.
  bool CallInitializationFunctions() { return CallFileFunctions(true); }
  bool CallFinalizationFunctions() { return CallFileFunctions(false); }

 private:
  struct Function {
    bool present = false;
    std::string name;
    std::int32_t argumentCount = kNoArgumentCount;
    std::int32_t externalId = -1;
    std::unique_ptr<CCode> code;  // set for script functions
  };
  struct FileCalls {
    std::string initFunction;
    std::string finalFunction;
    std::vector<std::pair<std::string, std::int32_t>> functions;  // name and id, in file order
  };
  const Function* At(std::int32_t id) const;
  bool CallFileFunctions(bool initialization);

  std::vector<Function> functions_;  // by id
  std::unordered_map<std::string, std::int32_t> firstIdByName_;
  std::vector<FileCalls> fileCalls_;  // files with an initialization or finalization function
  bool secureMode_ = false;
  std::unique_ptr<ExternalFunctions> external_;
};

// The game's prepared packages, which the name resolver and extension calls use.
CPreparedExtensions& GameExtensions();

// Preparation step "Preparing extension pacakges": writes the package files into the
// temporary folder, makes the game's functions callable, defines the package constants (a
// failure is shown and skipped) and defines the functions. False after a fatal error.
bool PrepareGameExtensions(const std::vector<CExtensionPackage>& packages,
                           std::string_view tempFolder, bool secureMode);

}  // namespace vrun
