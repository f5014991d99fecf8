// Message boxes through SDL, with standard error as the fallback when no dialog can be shown.
#include "platform/messages.h"

#include <SDL.h>

#include <cstdio>
#include <string>

namespace vrun {

namespace {

MessageOutput gOutput = MessageOutput::StandardError;

// Windows-1252 to UTF-8 for the dialog; the 0x80..0x9F range has its own code points.
std::string ToUtf8(std::string_view text) {
  static constexpr char16_t kHigh[32] = {
      0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
  std::string out;
  for (unsigned char c : text) {
    char32_t code = c >= 0x80 && c < 0xA0 ? kHigh[c - 0x80] : c;
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return out;
}

void WriteToStandardError(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

}  // namespace

void SetMessageOutput(MessageOutput output) {
  gOutput = output;
}
MessageOutput GetMessageOutput() {
  return gOutput;
}

void ShowMessage(std::string_view text) {
  if (gOutput == MessageOutput::Dialog) {
    std::string title = "Message";
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), ToUtf8(text).c_str(),
                                 nullptr) == 0) {
      return;
    }
  }
  WriteToStandardError(text);
}

}  // namespace vrun
