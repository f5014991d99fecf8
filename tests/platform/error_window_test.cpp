// The error window: the memo's lines, the button captions, the text-only answer on standard
// error, and the real window driven by events pushed before it is shown.
#include "platform/error_window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/error_window_form.h"

namespace vrun {
namespace {

using Lines = std::vector<std::string>;
// A local copy of the form's separator so that expected lines can be built with +.
const std::string kSeparator(kErrorFormSeparator);

TEST(ErrorWindowForm, EachMessageGetsAnEmptyLineASeparatorAndItsLinesSplitAtCr) {
  struct Case {
    const char* message;
    Lines expected;
  };
  // Each message adds an empty line and the separator before its own lines; CR and CRLF each end a
  // line, a trailing CR leaves an empty last line, a lone LF is dropped, and an empty message
  // still gives one empty line.
  const Case cases[] = {
      {"one line", {"", kSeparator, "one line"}},
      {"ERROR in\r\naction number 1\r\n\r\nmsg",
       {"", kSeparator, "ERROR in", "action number 1", "", "msg"}},
      {"Error in code at line 2:\r   y = ;\r       ^\rat position 6: x",
       {"", kSeparator, "Error in code at line 2:", "   y = ;", "       ^", "at position 6: x"}},
      {"ends with CR\r", {"", kSeparator, "ends with CR", ""}},
      {"a\nb\n", {"", kSeparator, "ab"}},
      {"", {"", kSeparator, ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    TErrorForm form;
    form.AddMessage(c.message);
    EXPECT_EQ(form.Lines(), c.expected);
  }
  EXPECT_EQ(kSeparator.size(), 43u);
}

TEST(ErrorWindowForm, MessagesAccumulateUntilCleared) {
  TErrorForm form;
  form.AddMessage("first");
  form.AddMessage("second\rmore");
  // Text joins every kept line with the given string, so the second message's empty line shows as
  // a doubled newline before its separator.
  EXPECT_EQ(form.Text("\n"), "\n" + kSeparator + "\nfirst\n\n" + kSeparator + "\nsecond\nmore");
  // After Clear the next message starts again with its empty line and separator.
  form.Clear();
  EXPECT_TRUE(form.Lines().empty());
  form.AddMessage("third");
  EXPECT_EQ(form.Lines(), (Lines{"", kSeparator, "third"}));
}

TEST(ErrorWindowForm, CaptionsMarkTheirShortcutLetter) {
  // An ampersand marks the next letter, given back lower-case, as the shortcut and is dropped from
  // the label; a trailing one marks nothing, and no ampersand gives shortcut 0.
  const std::pair<std::string_view, std::pair<std::string, char>> cases[] = {
      {"&Abort", {"Abort", 'a'}}, {"&Ignore", {"Ignore", 'i'}}, {"&Copy", {"Copy", 'c'}},
      {"C&lear", {"Clear", 'l'}}, {"Plain", {"Plain", 0}},      {"Trailing&", {"Trailing", 0}},
  };
  for (const auto& [caption, expected] : cases) {
    EXPECT_EQ(ButtonLabel(caption), expected.first);
    EXPECT_EQ(ButtonShortcut(caption), expected.second);
  }
}

TEST(ErrorWindowText, WritesTheMessageToStandardErrorAndLetsTheGameGoOnWhereItMay) {
  // true asks for the text-only window, which writes to standard error and opens nothing.
  const std::unique_ptr<IErrorWindow> window = CreateErrorWindow(true);
  ::testing::internal::CaptureStderr();
  // CR and CRLF become newlines and the byte above 127 comes out as two UTF-8 bytes; with no
  // input, an ignorable report answers Ignore and a fatal one Abort.
  const ErrorAnswer ignorable = window->Show("ERROR in\r\naction number 1\r\n\r\ncaf\xE9", true);
  const ErrorAnswer fatal = window->Show("line\rnext", false);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "ERROR in\naction number 1\n\ncaf\xC3\xA9\nline\nnext\n");
  EXPECT_EQ(ignorable, ErrorAnswer::Ignore);
  EXPECT_EQ(fatal, ErrorAnswer::Abort);
}

// The real window under the offscreen video driver. Every event is queued before Show, so the
// window's own loop answers at once; nothing waits for a person.
class ErrorWindowSdl : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without a video driver the cases skip; flushing drops events left by earlier tests that the
    // window would otherwise answer.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override {
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  static void PushKey(SDL_Keycode key, Uint16 modifiers) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    // A failed assertion in this void helper returns from the helper only, not from the test.
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  }
  static void PushQuit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  }
  static std::string Clipboard() {
    // SDL hands back an allocated string that must go to SDL_free; null is read as empty.
    char* text = SDL_GetClipboardText();
    std::string copy = text != nullptr ? text : "";
    SDL_free(text);
    return copy;
  }
};

TEST_F(ErrorWindowSdl, AnswersFromTheKeyboardAndTheCloseRequest) {
  struct Case {
    const char* name;
    bool allowIgnore;
    std::vector<std::pair<SDL_Keycode, Uint16>> keys;  // before a closing quit request
    ErrorAnswer expected;
  };
  const Case cases[] = {
      {"Alt+I ignores", true, {{SDLK_i, KMOD_LALT}}, ErrorAnswer::Ignore},
      {"Enter presses the default Abort", true, {{SDLK_RETURN, KMOD_NONE}}, ErrorAnswer::Abort},
      {"Alt+A aborts", true, {{SDLK_a, KMOD_RALT}}, ErrorAnswer::Abort},
      {"no Ignore on a fatal report", false, {{SDLK_i, KMOD_LALT}}, ErrorAnswer::Abort},
      {"closing aborts", true, {}, ErrorAnswer::Abort},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<IErrorWindow> window = CreateErrorWindow(false);
    for (const auto& [key, modifiers] : c.keys)
      PushKey(key, modifiers);
    // The quit request comes last, so a case whose keys give no answer ends with the close
    // request, which answers Abort.
    PushQuit();
    EXPECT_EQ(window->Show("Something failed.", c.allowIgnore), c.expected);
    // Events still queued when a key answered first, such as the quit, are flushed so they cannot
    // answer the next case's window.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
}

TEST_F(ErrorWindowSdl, CopiesAndClearsTheMessagesItKeeps) {
  const std::unique_ptr<IErrorWindow> window = CreateErrorWindow(false);
  PushKey(SDLK_i, KMOD_LALT);
  ASSERT_EQ(window->Show("first", true), ErrorAnswer::Ignore);

  PushKey(SDLK_c, KMOD_LALT);
  PushKey(SDLK_i, KMOD_LALT);
  ASSERT_EQ(window->Show("second\r\nline two", true), ErrorAnswer::Ignore);
  EXPECT_EQ(Clipboard(), "\n" + kSeparator + "\nfirst\n\n" + kSeparator + "\nsecond\nline two");

  // Alt+L clears the kept messages, the one being shown too, so the copy that follows puts an
  // empty text on the clipboard.
  PushKey(SDLK_l, KMOD_LALT);
  PushKey(SDLK_c, KMOD_LALT);
  PushKey(SDLK_i, KMOD_LALT);
  ASSERT_EQ(window->Show("third", true), ErrorAnswer::Ignore);
  EXPECT_EQ(Clipboard(), "");
}

}  // namespace
}  // namespace vrun
