// The error window through which errors of game code reach the player. Two backends answer
// the same question: a real window (TErrorForm drawn with the GUI toolkit, modal, with its own
// small event loop) and a text-only one for headless runs and --eval, which writes the message
// to standard error and takes the answer that lets the game go on where it may.
#pragma once

#include <memory>
#include <string_view>

namespace vrun {

enum class ErrorAnswer { Abort, Ignore };

class IErrorWindow {
 public:
  virtual ~IErrorWindow() = default;
  // Adds the message (8-bit text, CR between lines) to the window's messages and waits for the
  // answer. Without allowIgnore there is no Ignore, so the answer is Abort.
  virtual ErrorAnswer Show(std::string_view message, bool allowIgnore) = 0;
};

// headless: the text-only window; otherwise the real one, which falls back to the text when no
// window can be opened.
std::unique_ptr<IErrorWindow> CreateErrorWindow(bool headless);
std::unique_ptr<IErrorWindow> CreateTextErrorWindow();

// The text-only answer: the message on standard error (UTF-8, a line end for each CR) and
// Ignore when allowed, else Abort.
ErrorAnswer AnswerErrorOnStandardError(std::string_view message, bool allowIgnore);

}  // namespace vrun
