// CErrorReporter: the one path that errors of game code and built-in functions take to the
// player. It wraps messages in the context of the running action, shows the error window as
// the game settings say, clears the input state, appends to "game_errors.log", records the
// last error, and on a fatal error stops all further reports and asks the game to end.
// The program owns one per run and installs it with ScopedErrorReporter; tests make their own.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/error_window.h"
#include "runner/settings.h"
#include "script/runtime_errors.h"

namespace vrun {

inline constexpr const char* kErrorLogFileName = "game_errors.log";
// The event type of a time line moment.
inline constexpr std::int32_t kTimeLineEventType = 100000;

struct CErrorSettings {
  bool showErrors = true;
  bool logErrors = false;
  bool abortOnErrors = false;

  static CErrorSettings From(const CGameSettings& settings) {
    return {settings.showErrors, settings.logErrors, settings.abortOnErrors};
  }
};

// The action that was running when the error happened, as the runtime knows it.
struct CActionErrorContext {
  std::int32_t eventType = 0;
  std::int32_t eventNumber = 0;  // the time step for a time line moment
  std::int32_t actionIndex = 0;  // from 0
  std::string objectName;
  std::string timeLineName;  // for a time line moment
  std::string eventName;     // the event's display name, for any other event
};

// The message wrapped in the "ERROR in" text of the action (CR LF between its lines).
std::string FormatActionError(const CActionErrorContext& context, std::string_view message,
                              bool fatal);

class CErrorReporter {
 public:
  // The running action, or nothing when no action runs (the message then goes out bare).
  using ContextSource = std::function<std::optional<CActionErrorContext>()>;
  using Hook = std::function<void()>;

  CErrorReporter(CErrorSettings settings, std::unique_ptr<IErrorWindow> window);

  void SetContextSource(ContextSource source) { contextSource_ = std::move(source); }
  // Clears the keyboard and mouse state as io_clear does.
  void SetClearInput(Hook hook) { clearInput_ = std::move(hook); }
  // Sets the game's end code to the fatal-error code and asks the game to end.
  void SetFatalHook(Hook hook) { fatalHook_ = std::move(hook); }

  void ReportRuntimeError(std::string_view message, bool fatal);
  void ShowError(std::string_view message, bool fatal);

  CLastError& LastError() { return lastError_; }
  const CLastError& LastError() const { return lastError_; }
  // Set by the first fatal report; every later report is dropped.
  bool Aborting() const { return aborting_; }
  const CErrorSettings& Settings() const { return settings_; }

 private:
  void AppendToLog(const std::string& message);

  CErrorSettings settings_;
  std::unique_ptr<IErrorWindow> window_;
  ContextSource contextSource_;
  Hook clearInput_;
  Hook fatalHook_;
  CLastError lastError_;
  bool logWritten_ = false;
  bool aborting_ = false;
};

// Makes the reporter the target of ReportRuntimeError, ShowError and LastReportedError for
// the lifetime of the object, then puts the previous targets back.
class ScopedErrorReporter {
 public:
  explicit ScopedErrorReporter(CErrorReporter& reporter);
  ~ScopedErrorReporter();
  ScopedErrorReporter(const ScopedErrorReporter&) = delete;
  ScopedErrorReporter& operator=(const ScopedErrorReporter&) = delete;

 private:
  RuntimeErrorHandler previousRuntime_;
  RuntimeErrorHandler previousShow_;
  CLastError* previousStore_;
};

}  // namespace vrun
