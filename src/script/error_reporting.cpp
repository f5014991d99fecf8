// The reporting steps: drop while aborting, settle fatality, show, clear input, log, record,
// and end the game on a fatal error.
#include "script/error_reporting.h"

#include <cstdio>

namespace vrun {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

std::string FormatActionError(const CActionErrorContext& context, std::string_view message,
                              bool fatal) {
  // In 64 bits, so that the largest index still counts up.
  const std::int64_t actionNumber = std::int64_t{context.actionIndex} + 1;
  std::string text = fatal ? "FATAL " : "";
  text += "ERROR in\r\naction number " + std::to_string(actionNumber) + "\r\n";
  if (context.eventType == kTimeLineEventType) {
    text += "at time step " + std::to_string(context.eventNumber) + "\r\nof time line " +
            context.timeLineName;
  } else {
    text += "of " + context.eventName + "\r\nfor object " + context.objectName;
  }
  text += ":\r\n\r\n";
  text += message;
  return text;
}

CErrorReporter::CErrorReporter(CErrorSettings settings, std::unique_ptr<IErrorWindow> window)
    : settings_(settings), window_(std::move(window)) {}

void CErrorReporter::ReportRuntimeError(std::string_view message, bool fatal) {
  if (aborting_) return;
  std::optional<CActionErrorContext> context;
  if (contextSource_) context = contextSource_();
  if (context) {
    ShowError(FormatActionError(*context, message, fatal), fatal);
  } else {
    ShowError(message, fatal);
  }
}

void CErrorReporter::ShowError(std::string_view messageView, bool fatal) {
  if (aborting_) return;
  // Owned: the caller's text may be error_last itself, which this report overwrites.
  const std::string message(messageView);
  if (settings_.abortOnErrors) fatal = true;
  if (settings_.showErrors && window_ != nullptr) {
    const ErrorAnswer answer = window_->Show(message, !fatal);
    if (answer != ErrorAnswer::Ignore) fatal = true;
  }
  if (clearInput_) clearInput_();
  if (settings_.logErrors) AppendToLog(message);
  lastError_.text = message;
  lastError_.occurred = true;
  if (fatal) {
    aborting_ = true;
    if (fatalHook_) fatalHook_();
  }
}

// Failures are ignored: an error log that cannot be written must not raise another error.
void CErrorReporter::AppendToLog(const std::string& message) {
  const char* mode = logWritten_ ? "ab" : "wb";
  logWritten_ = true;
  std::FILE* file = std::fopen(kErrorLogFileName, mode);
  if (file == nullptr) return;
  std::fwrite(message.data(), 1, message.size(), file);
  for (int i = 0; i < 3; ++i)
    std::fwrite(kLineEnd.data(), 1, kLineEnd.size(), file);
  std::fclose(file);
}

ScopedErrorReporter::ScopedErrorReporter(CErrorReporter& reporter)
    : previousRuntime_(SetRuntimeErrorHandler([&reporter](std::string_view message, bool fatal) {
        reporter.ReportRuntimeError(message, fatal);
      })),
      previousShow_(SetShowErrorHandler([&reporter](std::string_view message, bool fatal) {
        reporter.ShowError(message, fatal);
      })),
      previousStore_(SetLastErrorStore(&reporter.LastError())) {}

ScopedErrorReporter::~ScopedErrorReporter() {
  SetLastErrorStore(previousStore_);
  SetShowErrorHandler(std::move(previousShow_));
  SetRuntimeErrorHandler(std::move(previousRuntime_));
}

}  // namespace vrun
