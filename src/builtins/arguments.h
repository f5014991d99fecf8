// Shared helpers of the built-in functions: reading arguments as reals, texts and integers,
// writing results, and the common error reports. Reading an argument past the call's count
// gives 0 or the empty text, never a stray slot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "script/builtin.h"

namespace vrun {

// The longest string a built-in function builds; a longer result is an error, not an
// allocation that takes the machine down.
inline constexpr std::size_t kMaxStringResult = std::size_t{256} * 1024 * 1024;

// The number of arguments, never more than the slots there are.
inline int ArgumentCountOf(const BuiltinCall& call) {
  if (call.arguments == nullptr || call.argumentCount < 0) return 0;
  return call.argumentCount < kMaxCallArguments ? call.argumentCount : kMaxCallArguments;
}

inline const RValue* ArgumentAt(const BuiltinCall& call, int index) {
  if (index < 0 || index >= ArgumentCountOf(call)) return nullptr;
  return &call.arguments[index];
}

// The argument's number, whatever its kind (a string counts as its number field).
inline double RealArg(const BuiltinCall& call, int index) {
  const RValue* value = ArgumentAt(call, index);
  return value ? value->real : 0.0;
}

// A true-or-false argument: true from 0.5 up.
inline bool BoolArg(const BuiltinCall& call, int index) {
  return RealArg(call, index) >= 0.5;
}

// The argument's text; a real counts as the empty string.
inline std::string_view TextArg(const BuiltinCall& call, int index) {
  const RValue* value = ArgumentAt(call, index);
  return value && value->IsString() ? value->text.View() : std::string_view();
}

// The argument rounded, halves to even, saturated to the integer's range.
std::int32_t IntArg(const BuiltinCall& call, int index);
std::int64_t Int64Arg(const BuiltinCall& call, int index);

inline void SetReal(RValue& result, double value) {
  result = RValue::Real(value);
}
inline void SetString(RValue& result, std::string_view text) {
  result = RValue::String(RString(text));
}

// "Error in function <name>()." as a non-fatal run-time error.
void ReportFunctionError(std::string_view functionName);

// "Error in function <name>(): the result would be longer than <limit> characters."
void ReportResultTooLong(std::string_view functionName);
// Reports an error naming the function and the limit when `size` exceeds kMaxStringResult.
bool ResultSizeAllowed(std::string_view functionName, std::uint64_t size);

}  // namespace vrun
