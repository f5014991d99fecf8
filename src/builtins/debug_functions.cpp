// show_debug_message.
#include "builtins/debug_functions.h"

#include <string>

#include "builtins/arguments.h"
#include "builtins/number_format.h"

namespace vrun {

namespace {

DebugMessageSink& Sink() {
  static DebugMessageSink sink;
  return sink;
}

// A real shows as an integer when whole, else with two decimals, as `string` writes it.
std::string DebugText(const RValue& value) {
  return value.IsString() ? value.text.Str() : FormatRealAsString(value.real);
}

void ShowDebugMessage(const BuiltinCall& call, RValue&) {
  const RValue* value = ArgumentAt(call, 0);
  if (value != nullptr && Sink()) Sink()(DebugText(*value));
}

constexpr BuiltinFunctionDef kDebugFunctions[] = {
    {"show_debug_message", ShowDebugMessage, 1},
};

}  // namespace

void SetDebugMessageSink(DebugMessageSink sink) {
  Sink() = std::move(sink);
}

std::span<const BuiltinFunctionDef> DebugFunctionTable() {
  return kDebugFunctions;
}

}  // namespace vrun
