// Preparing one action.
#include "app/prepare_actions.h"

#include <algorithm>
#include <optional>

namespace vrun {

namespace {

// Compiles `text` into a new CCode; on failure `failure` gets the compiler's message.
std::unique_ptr<CCode> CompileText(std::string_view text, bool asExpression,
                                   TokenNameResolver& names, CallableArgumentCounts& counts,
                                   std::string& failure) {
  auto code = std::make_unique<CCode>(text, asExpression);
  CompileError error;
  if (!code->Compile(names, counts, error)) {
    failure = code->FormatError(error);
    return nullptr;
  }
  return code;
}

// Variable and code actions are run as the code they stand for.
void RewriteAsCode(CAction& action) {
  // A variable action's first argument is the name and its second the value: "x" and "5" become "x
  // += 5" when relative, else "x = 5".
  if (action.kind == kActionVariable) {
    action.codeText =
        action.argumentTexts[0] + (action.relative ? " += " : " = ") + action.argumentTexts[1];
  } else if (action.kind == kActionCode) {
    action.codeText = action.argumentTexts[0];
  } else {
    return;
  }
  // The rewritten action takes no arguments, so PrepareAction's argument loop runs zero times for
  // it.
  action.kind = kActionNormal;
  action.argumentCount = 0;
}

bool PrepareArgument(CAction& action, std::size_t i, CActionCode& code, TokenNameResolver& names,
                     CallableArgumentCounts& counts, std::string& failure) {
  std::int32_t& kind = action.argumentKinds[i];
  std::string& text = action.argumentTexts[i];
  if (kind == kArgumentStringOrExpression) {
    // Text starting with a quote is read as an expression (a string literal); anything else is
    // taken as plain text: 'hi' becomes an expression, hi a string.
    const bool quoted = !text.empty() && (text[0] == '\'' || text[0] == '"');
    kind = quoted ? kArgumentExpression : kArgumentString;
  }
  if (kind == kArgumentString || kind == kArgumentStringConstant) {
    code.argumentConstants[i] = RValue::String(RString(std::string_view(text)));
    kind = kArgumentConstant;
  } else {
    std::string message;
    std::unique_ptr<CCode> expression = CompileText(text, true, names, counts, message);
    if (!expression) {
      failure = "COMPILATION ERROR in argument " + std::to_string(i) + "\r" + message;
      return false;
    }
    // An expression the compiler marks as constant is kept as its value, so it is not run each
    // time the action executes.
    if (expression->Kind() == CodeKind::ConstantExpression) {
      code.argumentConstants[i] = expression->ConstantValue();
      kind = kArgumentConstant;
    } else {
      code.argumentCodes[i] = std::move(expression);
      kind = kArgumentExpression;
    }
  }
  // The text is cleared only on success; a failed argument keeps its text and its changed kind.
  text.clear();
  return true;
}

}  // namespace

std::string UnresolvedFunctionMessage(std::string_view functionName) {
  return "Failed to locate action function " + std::string(functionName);
}

void ResolveActionFunction(CAction& action, TokenNameResolver& names,
                           const std::function<void(const CAction&)>& unresolved) {
  std::optional<std::int32_t> index;
  // An empty function name gets index -1 without a lookup.
  if (!action.functionName.empty()) index = names.FindCallable(action.functionName);
  action.functionIndex = index.value_or(-1);
  // Only actions that execute a function are reported; any other action may go without one.
  if (!index && action.executionType == kExecuteFunction && unresolved) unresolved(action);
}

bool PrepareAction(CAction& action, TokenNameResolver& names, CallableArgumentCounts& counts,
                   std::string& failure) {
  // The code is attached only after every step succeeds, so a failed action is prepared again on a
  // later call; its rewrite is not repeated, because its kind is then normal.
  if (action.code) return true;
  auto code = std::make_shared<CActionCode>();
  RewriteAsCode(action);
  if (action.executionType == kExecuteCode) {
    std::string message;
    code->program = CompileText(action.codeText, false, names, counts, message);
    if (!code->program) {
      failure = "COMPILATION ERROR in code action\r" + message;
      return false;
    }
  }
  action.codeText.clear();
  // The count is clamped to 0..kMaxActionArguments, so a negative or too large count from the game
  // data never indexes past the argument arrays.
  const auto used =
      static_cast<std::size_t>(std::clamp(action.argumentCount, 0, kMaxActionArguments));
  for (std::size_t i = 0; i < used; ++i) {
    if (!PrepareArgument(action, i, *code, names, counts, failure)) return false;
  }
  action.code = std::move(code);
  return true;
}

}  // namespace vrun
