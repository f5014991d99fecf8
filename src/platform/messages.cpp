// Message boxes through SDL, with standard error as the fallback when no dialog can be shown.
#include "platform/messages.h"

#include "platform/text_encoding.h"

#include <SDL.h>

#include <cstdio>
#include <string>

namespace vrun {

namespace {

MessageOutput gOutput = MessageOutput::StandardError;
std::string gTitle = "vrun";

// Line breaks in the system's texts are CR (sometimes CR LF); a terminal wants LF.
std::string WithLinuxLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      out += text[i];
    } else if (i + 1 >= text.size() || text[i + 1] != '\n') {
      out += '\n';
    }
  }
  return out;
}

void WriteToStandardError(std::string_view text) {
  std::string utf8 = Cp1252ToUtf8(WithLinuxLineBreaks(text));
  std::fwrite(utf8.data(), 1, utf8.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

}  // namespace

void SetMessageOutput(MessageOutput output) {
  gOutput = output;
}
void SetMessageTitle(std::string_view title) {
  gTitle = title;
}
MessageOutput GetMessageOutput() {
  return gOutput;
}

void ShowMessage(std::string_view text) {
  if (gOutput == MessageOutput::Dialog) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, Cp1252ToUtf8(gTitle).c_str(),
                                 Cp1252ToUtf8(text).c_str(), nullptr) == 0) {
      return;
    }
  }
  WriteToStandardError(text);
}

}  // namespace vrun
