// The entry points through which errors reach the player, and the last error that the built-in
// variables error_last and error_occurred see. Each entry point goes to a replaceable handler:
// the program installs its CErrorReporter (error_reporting.h) for the run; tests may install
// their own handler. With nothing installed, messages go to standard error and are recorded
// as the last error.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vrun {

using RuntimeErrorHandler = std::function<void(std::string_view message, bool fatal)>;

// An error of a built-in function or of running code, in the context of the running action.
void ReportRuntimeError(std::string_view message, bool fatal = false);
// A message that already names its own context (or needs none): shown, logged, recorded.
void ShowError(std::string_view message, bool fatal);

// Installs a handler (an empty one restores the default) and returns the previous one.
RuntimeErrorHandler SetRuntimeErrorHandler(RuntimeErrorHandler handler);
RuntimeErrorHandler SetShowErrorHandler(RuntimeErrorHandler handler);

// The last reported error; game code may write both fields.
struct CLastError {
  std::string text;
  bool occurred = false;
};

// The store of the installed reporter, or the default one when none is installed.
CLastError& LastReportedError();
// Points LastReportedError at the store (nullptr restores the default) and returns the
// previous store, nullptr for the default.
CLastError* SetLastErrorStore(CLastError* store);

// Installs a handler for the lifetime of the object, then puts the previous one back.
class ScopedRuntimeErrorHandler {
 public:
  explicit ScopedRuntimeErrorHandler(RuntimeErrorHandler handler)
      : previous_(SetRuntimeErrorHandler(std::move(handler))) {}
  ~ScopedRuntimeErrorHandler() { SetRuntimeErrorHandler(std::move(previous_)); }
  ScopedRuntimeErrorHandler(const ScopedRuntimeErrorHandler&) = delete;
  ScopedRuntimeErrorHandler& operator=(const ScopedRuntimeErrorHandler&) = delete;

 private:
  RuntimeErrorHandler previous_;
};

}  // namespace vrun
