// Prepared extension packages: finding functions by name and id, code calling script
// functions like scripts, the seam for library functions, compile failures, and the
// initialization and finalization calls.
#include "app/prepare_extensions.h"

#include <gtest/gtest.h>

#include "app/script_setup.h"
#include "builtins/debug_functions.h"
#include "script/builtin_variables.h"
#include "script/interpreter.h"
#include "script/runtime_errors.h"
#include "script/script_table.h"

namespace vrun {
namespace {

// Builds a function whose name and external name are equal. A count of -1 is stored as given:
// ArgumentCount reports it back as -1 for "solo", and "ext_empty" with -1 accepts two arguments.
CExtensionFunction Function(std::string name, std::int32_t id, std::int32_t count = -1,
                            std::string code = "") {
  CExtensionFunction function;
  // The name is copied here before the next line moves it, so both fields get it; swapping the two
  // lines would leave name empty.
  function.name = name;
  function.externalName = std::move(name);
  function.id = id;
  function.argumentCount = count;
  function.code = std::move(code);
  return function;
}

// The file name comes from the kind, so kind 4 gives "file4"; tests that need a real file name
// overwrite it. Here kind 1 files are defined through ExternalFunctions and kind 2 files carry
// script code.
CExtensionFile File(std::int32_t kind, std::vector<CExtensionFunction> functions) {
  CExtensionFile file;
  file.fileName = "file" + std::to_string(kind);
  file.kind = kind;
  file.functions = std::move(functions);
  return file;
}

// The folder "f" shows up in library paths, as in "/tmp/vrun-temp/f/tools.so".
CExtensionPackage Package(std::string name, std::vector<CExtensionFile> files) {
  CExtensionPackage package;
  package.name = std::move(name);
  package.folderName = "f";
  package.files = std::move(files);
  return package;
}

// Records what library functions are defined with, and answers calls with the id given.
class RecordingExternals final : public ExternalFunctions {
 public:
  // defined_ refers to the test's own vector, so what Define records can be checked after Prepare.
  explicit RecordingExternals(std::vector<ExternalFunctionDefinition>& defined)
      : defined_(defined) {}
  // Ids start at 7 and count up: the first definition gets 1 + 6 = 7, the second 8.
  std::int32_t Define(const ExternalFunctionDefinition& definition) override {
    defined_.push_back(definition);
    return static_cast<std::int32_t>(defined_.size()) + 6;
  }
  // The result packs the id and the argument count, so id 7 called with two arguments gives 702.
  RValue Call(std::int32_t externalId, std::span<const RValue> arguments) override {
    return RValue::Real(externalId * 100 + static_cast<double>(arguments.size()));
  }

 private:
  std::vector<ExternalFunctionDefinition>& defined_;
};

// ok is RunCode's result. error holds either the formatted compile error or the pending run-time
// message.
struct Outcome {
  bool ok = false;
  RValue result;
  std::string error;
};

// The game's extensions are a global the name resolver reads, so each test leaves them empty.
class PreparedExtensions : public ::testing::Test {
 protected:
  // Every global the resolver and the calls read is reset here. The handler sends calls from
  // compiled code to the prepared extensions.
  void SetUp() override {
    ASSERT_TRUE(SetUpScriptEngine());
    Scripts().Clear();
    GameExtensions().Clear();
    GameExtensions().SetSecureMode(false);
    SetExtensionCallHandler([](Interpreter& interpreter, std::int32_t id, InstanceRef self,
                               InstanceRef other, std::span<const RValue> arguments,
                               RValue& result) {
      return GameExtensions().Call(interpreter, id, self, other, arguments, result);
    });
  }
  // Undoes each global that SetUp set, plus the external functions a test may have installed.
  void TearDown() override {
    SetExtensionCallHandler(nullptr);
    GameExtensions().Clear();
    GameExtensions().SetSecureMode(false);
    GameExtensions().SetExternalFunctions(nullptr);
    Scripts().Clear();
  }

  // AddFunctions runs first, so code compiled by DefineFunctions can name other extension
  // functions, as ext_outer calls ext_twice. Library paths are built under the temp folder given
  // here.
  bool Prepare(const std::vector<CExtensionPackage>& packages) {
    GameExtensions().AddFunctions(packages);
    GameNameResolver names;
    return GameExtensions().DefineFunctions(packages, "/tmp/vrun-temp", names, names);
  }

  // The code runs on a temporary instance that serves as both self and other. A compile failure
  // returns early with ok false.
  static Outcome Run(std::string_view text) {
    GameNameResolver names;
    CCode code(text, false);
    CompileError error;
    Outcome outcome;
    if (!code.Compile(names, names, error)) {
      outcome.error = code.FormatError(error);
      return outcome;
    }
    TemporaryInstanceAccess instances;
    Interpreter interpreter(instances);
    ConnectScriptTable(interpreter);
    outcome.ok =
        interpreter.RunCode(instances.Instance(), instances.Instance(), code, outcome.result);
    // The run-time message is read after RunCode. An error with nothing pending stays empty.
    if (interpreter.Pending().pending) outcome.error = interpreter.Pending().message;
    return outcome;
  }
};

TEST_F(PreparedExtensions, FunctionsAreFoundByNameAndId) {
  Scripts().Set(0, "shadowed", "return 1;");
  // "shared" is in both packages, with ids 4 and 2. "shadowed" is also script 0. Ids 1, 3 and 5
  // are never given.
  std::vector<CExtensionPackage> packages = {
      Package("first", {File(3, {}), File(4, {Function("shared", 4, 2), Function("solo", 0)})}),
      Package("second", {File(4, {Function("shared", 2, 3), Function("shadowed", 6)})})};
  ASSERT_TRUE(Prepare(packages));
  CPreparedExtensions& prepared = GameExtensions();
  // By name the earlier package wins, yet id 2 keeps its own count of 3 (checked below).
  EXPECT_EQ(prepared.FindByName("shared"), 4);  // the earlier package
  EXPECT_EQ(prepared.FindByName("solo"), 0);
  // Lookup by name is case-sensitive.
  EXPECT_EQ(prepared.FindByName("Shared"), -1);
  EXPECT_EQ(prepared.ArgumentCount(4), 2);
  EXPECT_EQ(prepared.ArgumentCount(0), -1);
  EXPECT_EQ(prepared.Name(2), "shared");
  for (std::int32_t missing : {1, 3, 5, 7, -1, 500000}) {
    // Unknown ids, negative or far out of range, give -100 and an empty name rather than failing.
    EXPECT_EQ(prepared.ArgumentCount(missing), -100) << missing;
    EXPECT_EQ(prepared.Name(missing), "") << missing;
  }

  // Code sees scripts first, then extension functions, then built-in functions.
  GameNameResolver names;
  // Script 0 hides the extension function of the same name.
  EXPECT_EQ(names.FindCallable("shadowed"), kScriptIndexBase + 0);
  EXPECT_EQ(names.FindCallable("shared"), kExtensionIndexBase + 4);
  EXPECT_EQ(names.FindCallable("string"), BuiltinFunctions().Find("string"));
  EXPECT_EQ(names.ArgumentCount(kExtensionIndexBase + 2), 3);
  EXPECT_EQ(names.ArgumentCount(kExtensionIndexBase + 3), -100);
  // "shared" resolves to id 4 with two arguments, so one argument fails and two run.
  EXPECT_NE(Run("shared(1);").error.find("Wrong number of arguments"), std::string::npos);
  EXPECT_TRUE(Run("shared(1, 2);").ok);
}

TEST_F(PreparedExtensions, ScriptFunctionsRunLikeScripts) {
  std::vector<CExtensionPackage> packages = {Package(
      "pack",
      {File(2, {Function("ext_twice", 0, 1, "return argument0 * 2 + argument1;"),
                Function("ext_outer", 1, 0, "argument0 = 5; return ext_twice(20) + argument0;"),
                Function("ext_broken", 2, 0, "return undefined_thing;"),
                Function("ext_empty", 3, -1)})})};
  ASSERT_TRUE(Prepare(packages));
  // Id 0 has code. Id 3 has none, so it is not a script function.
  EXPECT_TRUE(GameExtensions().IsScriptFunction(0));
  EXPECT_FALSE(GameExtensions().IsScriptFunction(3));

  // ext_outer sets its argument0 to 5 and calls ext_twice(20). Since 20 * 2 + argument1 = 40, the
  // argument1 it was not given reads as 0. Then 40 + 5 = 45.
  Outcome outcome = Run("return ext_outer();");
  ASSERT_TRUE(outcome.ok) << outcome.error;
  EXPECT_EQ(outcome.result, RValue::Real(45));  // the caller's argument0 is back after the call

  outcome = Run("return ext_broken();");
  EXPECT_FALSE(outcome.ok);
  // rfind at 0 tests the prefix: the report names the function, then a carriage return, then the
  // error.
  EXPECT_EQ(outcome.error.rfind("In extension function ext_broken:\r", 0), 0u) << outcome.error;

  // A script-file function without a section has no code: it is called as an undefined
  // library function would be, which gives 0.
  outcome = Run("return ext_empty(1, 2);");
  EXPECT_TRUE(outcome.ok);
  EXPECT_EQ(outcome.result, RValue::Real(0));

  // In secure mode a call to a prepared script function fails with the fixed message.
  GameExtensions().SetSecureMode(true);
  outcome = Run("return ext_twice(1);");
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.error, kExtensionSecureModeMessage);
}

TEST_F(PreparedExtensions, LibraryFunctionsGoThroughTheExternalCalls) {
  std::vector<ExternalFunctionDefinition> defined;
  GameExtensions().SetExternalFunctions(std::make_unique<RecordingExternals>(defined));
  CExtensionFunction strings = Function("lib_text", 1, 2);
  strings.externalName = "LibText";
  // Calling convention 12 gives cCall, while lib_real's default does not. Result type 1 and
  // argument type 1 mark strings.
  strings.callingConvention = 12;
  strings.resultType = 1;
  strings.argumentTypes[1] = 1;
  CExtensionPackage package = Package("libs", {File(1, {strings, Function("lib_real", 0, 0)})});
  package.files[0].fileName = "tools.so";
  CExtensionPackage unsafe = Package("unsafe", {File(1, {Function("lib_unsafe", 2, 0)})});
  // This name leaves the package folder: Define is never called for it, ExternalId(2) stays -1,
  // and Prepare still succeeds.
  unsafe.files[0].fileName = "../tools.so";
  ASSERT_TRUE(Prepare({package, unsafe}));

  ASSERT_EQ(defined.size(), 2u);  // nothing is defined from a file outside its folder
  EXPECT_EQ(defined[0].libraryPath, "/tmp/vrun-temp/f/tools.so");
  EXPECT_EQ(defined[0].externalName, "LibText");
  EXPECT_TRUE(defined[0].cCall);
  EXPECT_TRUE(defined[0].resultIsString);
  EXPECT_FALSE(defined[0].argumentIsString[0]);
  EXPECT_TRUE(defined[0].argumentIsString[1]);
  EXPECT_EQ(defined[0].argumentCount, 2);
  EXPECT_FALSE(defined[1].cCall);
  // lib_text is defined first, so 1 + 6 = 7.
  EXPECT_EQ(GameExtensions().ExternalId(1), 7);
  EXPECT_EQ(GameExtensions().ExternalId(2), -1);

  Outcome outcome = Run("return lib_text(1, \"a\");");
  ASSERT_TRUE(outcome.ok) << outcome.error;
  // 702 = 7 * 100 + 2 arguments.
  EXPECT_EQ(outcome.result, RValue::Real(702));
}

// "Good" compiles. "bad" fails and "never" is not compiled, so exactly one fatal report is made.
TEST_F(PreparedExtensions, CompileFailureNamesThePackage) {
  std::vector<CExtensionPackage> packages = {
      Package("Good", {File(2, {Function("fine", 0, -1, "return 1;")})}),
      Package("My Pack",
              {File(2, {Function("bad", 1, -1, "x = ;"), Function("never", 2, -1, "y = ;")})})};
  std::vector<std::pair<std::string, bool>> reported;
  ScopedRuntimeErrorHandler capture(
      [&](std::string_view message, bool fatal) { reported.emplace_back(message, fatal); });
  EXPECT_FALSE(Prepare(packages));

  GameNameResolver names;
  // The same text is compiled alone to get the expected formatted error.
  CCode broken("x = ;", false);
  CompileError error;
  ASSERT_FALSE(broken.Compile(names, names, error));
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].first,
            "COMPILATION ERROR in extension package My Pack\r" + broken.FormatError(error));
  EXPECT_TRUE(reported[0].second);
}

TEST_F(PreparedExtensions, InitializationAndFinalizationCalls) {
  std::vector<std::string> shown;
  SetDebugMessageSink([&](std::string_view message) { shown.emplace_back(message); });
  // Clears the sink when the test ends, even after a failed ASSERT. It is declared after the sink
  // is set, so it is destroyed before "shown".
  struct ForgetSink {
    ~ForgetSink() { SetDebugMessageSink(nullptr); }
  } forgetSink;
  std::vector<std::pair<std::string, bool>> reported;
  ScopedRuntimeErrorHandler capture(
      [&](std::string_view message, bool fatal) { reported.emplace_back(message, fatal); });

  CExtensionFile scripts = File(2, {Function("start", 0, 0, "show_debug_message(\"start\");"),
                                    Function("stop", 1, 0, "show_debug_message(\"stop\");")});
  scripts.initFunction = "start";
  scripts.finalFunction = "stop";
  // A library's functions cannot be called yet: its initialization does nothing, as an
  // undefined library function does.
  CExtensionFile library = File(1, {Function("lib_init", 2, 0)});
  library.initFunction = "lib_init";
  CExtensionFile elsewhere = File(2, {});
  // "start" is looked up only in this empty file, so it gives the finalization report below.
  elsewhere.finalFunction = "start";  // only functions of the same file count
  std::vector<CExtensionPackage> packages = {Package("p", {scripts, library, elsewhere})};
  ASSERT_TRUE(Prepare(packages));

  EXPECT_TRUE(GameExtensions().CallInitializationFunctions());
  EXPECT_EQ(shown, (std::vector<std::string>{"start"}));
  EXPECT_TRUE(reported.empty());

  // Finalization returns false for "elsewhere" but still runs "stop".
  EXPECT_FALSE(GameExtensions().CallFinalizationFunctions());
  EXPECT_EQ(shown, (std::vector<std::string>{"start", "stop"}));
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0],
            std::make_pair(std::string("Could not locate finalization function start"), true));

  reported.clear();
  // The new code compiles, so Prepare succeeds, but the initialization call fails at run time.
  packages[0].files[0].functions[0].code = "return missing_variable;";
  packages[0].files[0].initFunction = "start";
  ASSERT_TRUE(Prepare(packages));
  EXPECT_FALSE(GameExtensions().CallInitializationFunctions());
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].first.rfind("In extension function start:\r", 0), 0u);

  reported.clear();
  packages[0].files[0].initFunction = "nope";
  ASSERT_TRUE(Prepare(packages));
  EXPECT_FALSE(GameExtensions().CallInitializationFunctions());
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].first, "Could not locate initialization function nope");

  reported.clear();
  // Only the secure-mode report appears, not the one for "nope", so no initialization function is
  // looked up.
  GameExtensions().SetSecureMode(true);
  EXPECT_FALSE(GameExtensions().CallInitializationFunctions());
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0], std::make_pair(std::string(kExtensionSecureModeMessage), true));
}

}  // namespace
}  // namespace vrun
