// The replaceable sink for run-time errors of built-in functions.
#include "script/runtime_errors.h"

#include <cstdio>
#include <utility>

namespace vrun {
namespace {

void WriteToStandardError(std::string_view message, bool fatal) {
  std::fprintf(stderr, "%s%.*s\n", fatal ? "FATAL " : "", static_cast<int>(message.size()),
               message.data());
}

RuntimeErrorHandler& CurrentHandler() {
  static RuntimeErrorHandler handler = WriteToStandardError;
  return handler;
}

}  // namespace

void ReportRuntimeError(std::string_view message, bool fatal) {
  // A copy, so that a handler may replace itself while it runs.
  const RuntimeErrorHandler handler = CurrentHandler();
  handler(message, fatal);
}

RuntimeErrorHandler SetRuntimeErrorHandler(RuntimeErrorHandler handler) {
  if (!handler) handler = WriteToStandardError;
  return std::exchange(CurrentHandler(), std::move(handler));
}

}  // namespace vrun
