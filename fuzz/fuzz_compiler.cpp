// libFuzzer target for the compiler: the input is code text (up to 1 MB), compiled against the
// game's built-in functions, variables and constants and then lowered. The first byte chooses
// how: odd compiles a program, even an expression (as constant values and `execute_string`'s
// siblings are); the rest is the text. Besides "no crash, no sanitizer report", a code that
// fails to compile must name a position inside its text, and one that compiles must lower
// unless it folded to a constant.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "app/script_setup.h"
#include "script/compiled_code.h"
#include "script/lowered_code.h"

namespace vrun::fuzz {
namespace {

constexpr std::size_t kMaxInput = 1 << 20;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "fuzz property broken: %s\n", what);
  std::abort();
}

}  // namespace
}  // namespace vrun::fuzz

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  if (!vrun::SetUpScriptEngine()) vrun::fuzz::Fail("the script engine could not be set up");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vrun;
  if (size == 0 || size > fuzz::kMaxInput) return -1;
  const bool program = (data[0] & 1) != 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  GameNameResolver names;
  CCode code(text, !program);
  CompileError error;
  if (!code.Compile(names, names, error)) {
    // Positions count from 1 over the text and the three blanks the lexer scans after it, so
    // the end of the code may lie just past the text.
    if (error.position < 0 || static_cast<std::size_t>(error.position) > text.size() + 4) {
      fuzz::Fail("a compile error lies outside the text");
    }
    if (error.message.empty()) fuzz::Fail("a compile error without a message");
    // Formatting the message quotes the line at the position.
    if (code.FormatError(error).empty()) fuzz::Fail("an empty formatted compile error");
    return 0;
  }
  // An expression that folded to a constant has nothing to run, so no lowered form.
  const bool runs = code.Kind() != CodeKind::ConstantExpression;
  if ((code.Lowered() != nullptr) != runs) fuzz::Fail("a compiled code that does not lower");
  return 0;
}
