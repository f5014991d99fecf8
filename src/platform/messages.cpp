// Message boxes through SDL, with standard error as the fallback when no dialog can be shown.
#include "platform/messages.h"

#include "platform/text_encoding.h"

#include <SDL.h>

#include <cstdio>
#include <string>
#include <utility>

namespace vrun {

namespace {

// Defaults until changed: standard error output, title "vrun", no scripted answers and no
// recorder.
MessageOutput gOutput = MessageOutput::StandardError;
std::string gTitle = "vrun";
std::function<std::optional<std::string>()> gNextAnswer;
std::function<void(std::string_view)> gRecordAnswer;

// Line breaks in the system's texts are CR (sometimes CR LF); a terminal wants LF.
std::string WithLinuxLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // A CR before LF is dropped, and the LF is copied next. A lone CR becomes LF: "a\r\nb\rc" →
  // "a\nb\nc".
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
  // The text is converted from CP1252 to UTF-8 and ends with a newline. It is flushed so it
  // appears at once.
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
    // SDL returns 0 when the box was shown. Any failure falls through to standard error.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, Cp1252ToUtf8(gTitle).c_str(),
                                 Cp1252ToUtf8(text).c_str(), nullptr) == 0) {
      return;
    }
  }
  WriteToStandardError(text);
}

namespace {

bool IsYes(std::string_view answer) {
  // ORing 0x20 folds ASCII capitals to lower case, so "YES", "Yes" and "yes" all match. Any other
  // length is no.
  return answer.size() == 3 && (answer[0] | 0x20) == 'y' && (answer[1] | 0x20) == 'e' &&
         (answer[2] | 0x20) == 's';
}

bool AskPlayer(std::string_view text) {
  if (gOutput == MessageOutput::Dialog) {
    // Enter chooses "Yes" and Escape "No", as in the game's own message boxes.
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
    };
    const std::string title = Cp1252ToUtf8(gTitle);
    const std::string message = Cp1252ToUtf8(text);
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.title = title.c_str();
    box.message = message.c_str();
    box.numbuttons = 2;
    box.buttons = buttons;
    int chosen = 0;
    // Button id 1 is "Yes". If the box fails, the text goes to standard error and the answer is
    // yes.
    if (SDL_ShowMessageBox(&box, &chosen) == 0) return chosen == 1;
  }
  WriteToStandardError(text);
  return true;
}

}  // namespace

bool AskQuestion(std::string_view text) {
  bool yes = false;
  // A callback returning nullopt, like having no callback, means the player is asked.
  std::optional<std::string> scripted = gNextAnswer ? gNextAnswer() : std::nullopt;
  if (scripted) {
    yes = IsYes(*scripted);
    if (gOutput != MessageOutput::Dialog) WriteToStandardError(text);
  } else {
    yes = AskPlayer(text);
  }
  // Each answer is recorded, whether scripted or chosen by the player.
  if (gRecordAnswer) gRecordAnswer(yes ? "Yes" : "No");
  return yes;
}

void SetQuestionAnswers(std::function<std::optional<std::string>()> nextAnswer) {
  gNextAnswer = std::move(nextAnswer);
}

void SetAnswerRecorder(std::function<void(std::string_view answer)> recordAnswer) {
  gRecordAnswer = std::move(recordAnswer);
}

}  // namespace vrun
