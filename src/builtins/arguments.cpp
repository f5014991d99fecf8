// The argument conversions and error reports shared by the built-in functions.
#include "builtins/arguments.h"

#include <string>

#include "script/real_to_int.h"
#include "script/runtime_errors.h"

namespace vrun {

// A string argument rounds its number field, since RealArg reads it whatever the kind.
std::int32_t IntArg(const BuiltinCall& call, int index) {
  return RoundToInt(RealArg(call, index));
}

std::int64_t Int64Arg(const BuiltinCall& call, int index) {
  return RoundToInt64(RealArg(call, index));
}

void ReportFunctionError(std::string_view functionName) {
  std::string message = "Error in function ";
  message += functionName;
  message += "().";
  ReportRuntimeError(message, false);
}

// The limit in the message comes from kMaxStringResult, so the text follows any change to it.
void ReportResultTooLong(std::string_view functionName) {
  std::string message = "Error in function ";
  message += functionName;
  message += "(): the result would be longer than ";
  message += std::to_string(kMaxStringResult);
  message += " characters.";
  ReportRuntimeError(message, false);
}

// Size is taken as uint64 so a length computed before allocation can be checked without
// overflowing size_t.
bool ResultSizeAllowed(std::string_view functionName, std::uint64_t size) {
  if (size <= kMaxStringResult) return true;
  ReportResultTooLong(functionName);
  return false;
}

}  // namespace vrun
