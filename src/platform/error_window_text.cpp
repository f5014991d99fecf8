// The text-only error window: standard error instead of a window.
#include <cstdio>
#include <string>

#include "platform/error_window.h"
#include "platform/text_encoding.h"

namespace vrun {

namespace {

// Split into lines at each CR with LF characters dropped, as the window's memo does: a code
// line quoted in a message may start with the LF of its CR LF, and the caret line below it
// counts that LF as a column.
std::string WithLineFeeds(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c == '\r') {
      out += '\n';
    } else if (c != '\n') {
      out += c;
    }
  }
  return out;
}

// Keeps no memo: a long headless run that ignores many errors should not collect them all.
class TextErrorWindow final : public IErrorWindow {
 public:
  ErrorAnswer Show(std::string_view message, bool allowIgnore) override {
    return AnswerErrorOnStandardError(message, allowIgnore);
  }
};

}  // namespace

ErrorAnswer AnswerErrorOnStandardError(std::string_view message, bool allowIgnore) {
  const std::string utf8 = Cp1252ToUtf8(WithLineFeeds(message));
  std::fwrite(utf8.data(), 1, utf8.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
  return allowIgnore ? ErrorAnswer::Ignore : ErrorAnswer::Abort;
}

std::unique_ptr<IErrorWindow> CreateTextErrorWindow() {
  return std::make_unique<TextErrorWindow>();
}

}  // namespace vrun
