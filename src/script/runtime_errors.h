// Where built-in functions send their run-time errors. The handler is replaceable: the
// interpreter installs the one that adds the action context, shows the error window and logs;
// until then messages go to standard error.
#pragma once

#include <functional>
#include <string_view>

namespace vrun {

using RuntimeErrorHandler = std::function<void(std::string_view message, bool fatal)>;

void ReportRuntimeError(std::string_view message, bool fatal = false);

// Installs a handler (an empty one restores the default) and returns the previous one.
RuntimeErrorHandler SetRuntimeErrorHandler(RuntimeErrorHandler handler);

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
