// The replaceable handlers behind ReportRuntimeError and ShowError, and the last-error store.
#include "script/runtime_errors.h"

#include <cstdio>
#include <utility>

namespace vrun {
namespace {

CLastError& DefaultLastError() {
  static CLastError lastError;
  return lastError;
}

// This returns a reference to the pointer so that SetLastErrorStore can swap it. A null pointer
// means the default store.
CLastError*& CurrentLastErrorStore() {
  static CLastError* store = nullptr;
  return store;
}

// `%.*s` prints exactly message.size() bytes, because a string_view need not end in a null. The
// message is also recorded in whichever store LastReportedError currently returns.
void WriteToStandardError(std::string_view message, bool fatal) {
  std::fprintf(stderr, "%s%.*s\n", fatal ? "FATAL " : "", static_cast<int>(message.size()),
               message.data());
  CLastError& lastError = LastReportedError();
  lastError.text = message;
  lastError.occurred = true;
}

// Runtime errors and shown errors have separate handlers, but both start as the standard-error
// writer.
RuntimeErrorHandler& CurrentRuntimeHandler() {
  static RuntimeErrorHandler handler = WriteToStandardError;
  return handler;
}

RuntimeErrorHandler& CurrentShowHandler() {
  static RuntimeErrorHandler handler = WriteToStandardError;
  return handler;
}

// An empty handler is replaced by the default, so the current handler is never empty.
// ReportRuntimeError and ShowError call theirs without checking.
RuntimeErrorHandler Replace(RuntimeErrorHandler& current, RuntimeErrorHandler handler) {
  if (!handler) handler = WriteToStandardError;
  return std::exchange(current, std::move(handler));
}

}  // namespace

void ReportRuntimeError(std::string_view message, bool fatal) {
  // A copy, so that a handler may replace itself while it runs.
  const RuntimeErrorHandler handler = CurrentRuntimeHandler();
  handler(message, fatal);
}

void ShowError(std::string_view message, bool fatal) {
  // This copies the handler for the same reason as ReportRuntimeError.
  const RuntimeErrorHandler handler = CurrentShowHandler();
  handler(message, fatal);
}

RuntimeErrorHandler SetRuntimeErrorHandler(RuntimeErrorHandler handler) {
  return Replace(CurrentRuntimeHandler(), std::move(handler));
}

RuntimeErrorHandler SetShowErrorHandler(RuntimeErrorHandler handler) {
  return Replace(CurrentShowHandler(), std::move(handler));
}

// An installed store takes precedence; without one, the function-local default is used.
CLastError& LastReportedError() {
  CLastError* store = CurrentLastErrorStore();
  return store != nullptr ? *store : DefaultLastError();
}

CLastError* SetLastErrorStore(CLastError* store) {
  return std::exchange(CurrentLastErrorStore(), store);
}

}  // namespace vrun
