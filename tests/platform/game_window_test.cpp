// The game window: the key table, the headless window's event queue, and the SDL window on the
// offscreen video driver.
#include "platform/game_window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/game_window_keys.h"
#include "platform/game_window_sdl.h"

namespace vrun {
namespace {

// Latin letters map to their uppercase code (65 to 90) and digits to '0'..'9' (48 to 57), found by
// key symbol or else by scancode position. F1 to F12 are the consecutive codes 112 to 123, and a
// key with no mapping gives -1.
TEST(GameWindowKeys, SdlKeysBecomeVirtualKeys) {
  struct Case {
    SDL_Keycode sym;
    SDL_Scancode scancode;
    std::uint16_t modifiers;
    std::int32_t expected;
  } cases[] = {
      {SDLK_a, SDL_SCANCODE_A, 0, 65},
      {SDLK_z, SDL_SCANCODE_Z, 0, 90},
      {SDLK_a, SDL_SCANCODE_Q, 0, 65},  // a layout that puts A where Q is
      {0x0444, SDL_SCANCODE_A, 0, 65},  // a letter of another alphabet: by position
      {SDLK_0, SDL_SCANCODE_0, 0, 48},
      {SDLK_9, SDL_SCANCODE_9, 0, 57},
      {SDLK_AMPERSAND, SDL_SCANCODE_1, 0, 49},  // digit row typing other characters
      {SDLK_F1, SDL_SCANCODE_F1, 0, 112},
      {SDLK_F12, SDL_SCANCODE_F12, 0, 123},
      {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0, 27},
      {SDLK_LEFT, SDL_SCANCODE_LEFT, 0, 37},
      {SDLK_UP, SDL_SCANCODE_UP, 0, 38},
      {SDLK_RIGHT, SDL_SCANCODE_RIGHT, 0, 39},
      {SDLK_DOWN, SDL_SCANCODE_DOWN, 0, 40},
      {SDLK_RETURN, SDL_SCANCODE_RETURN, 0, 13},
      {SDLK_SPACE, SDL_SCANCODE_SPACE, 0, 32},
      {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 0, 16},
      {SDLK_LCTRL, SDL_SCANCODE_LCTRL, 0, 17},
      {SDLK_RALT, SDL_SCANCODE_RALT, 0, 18},
      {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 0, 8},
      {SDLK_TAB, SDL_SCANCODE_TAB, 0, 9},
      {SDLK_DELETE, SDL_SCANCODE_DELETE, 0, 46},
      {SDLK_KP_7, SDL_SCANCODE_KP_7, KMOD_NUM, 103},
      {SDLK_KP_7, SDL_SCANCODE_KP_7, 0, 36},  // Home without Num Lock
      {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 0, 13},
      {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, 0, 186},
      {SDLK_MINUS, SDL_SCANCODE_SLASH, 0, 189},  // by the character typed
      {0x00F6, SDL_SCANCODE_SEMICOLON, 0, 186},  // a character of its own: by position
      {SDLK_VOLUMEUP, SDL_SCANCODE_VOLUMEUP, 0, -1},
  };
  // The message names the scancode and the modifier bits, so a failing row can be found in the
  // table.
  for (const Case& c : cases) {
    EXPECT_EQ(VirtualKeyFromSdl(c.sym, c.scancode, c.modifiers), c.expected)
        << SDL_GetScancodeName(c.scancode) << " mod " << c.modifiers;
  }
}

// Turns each callback into a string in the order it arrives, so a whole sequence can be checked
// with one comparison.
class RecordingSink : public IInputSink {
 public:
  void OnKeyDown(std::int32_t key) override { Add("down " + std::to_string(key)); }
  void OnKeyUp(std::int32_t key) override { Add("up " + std::to_string(key)); }
  void OnCharTyped(char c) override {
    // The cast to unsigned char makes a byte such as 0xE9 appear as 233 rather than as a negative
    // number.
    Add("char " + std::to_string(static_cast<unsigned char>(c)));
  }
  void OnMouseButtonDown(std::int32_t b) override { Add("press " + std::to_string(b)); }
  void OnMouseButtonUp(std::int32_t b) override { Add("release " + std::to_string(b)); }
  void OnMouseMove(std::int32_t x, std::int32_t y) override {
    Add("move " + std::to_string(x) + "," + std::to_string(y));
  }
  void OnWheel(bool up) override { Add(up ? "wheel up" : "wheel down"); }
  void OnCloseRequest() override { Add("close"); }

  std::vector<std::string> events;

 private:
  void Add(std::string event) { events.push_back(std::move(event)); }
};

// Queued events wait for ProcessMessages and then arrive in order. Activate and Deactivate only
// change IsActive and never reach the sink, and a Wheel value of -1 becomes a downward turn.
TEST(GameWindow, HeadlessDeliversQueuedEventsInOrderWhenPumped) {
  using Kind = CWindowEvent::Kind;
  CHeadlessGameWindow window;
  RecordingSink sink;
  window.QueueEvent({Kind::KeyDown, 37});
  window.QueueEvent({Kind::Deactivate});
  window.QueueEvent({Kind::CharTyped, 0xE9});
  window.QueueEvent({Kind::MouseMove, 0, 10, 20});
  window.QueueEvent({Kind::Wheel, -1});
  window.QueueEvent({Kind::Close});
  // Nothing reaches the sink and activity does not change until the queue is pumped.
  EXPECT_TRUE(sink.events.empty());
  EXPECT_TRUE(window.IsActive());
  window.ProcessMessages(sink);
  EXPECT_EQ(sink.events,
            (std::vector<std::string>{"down 37", "char 233", "move 10,20", "wheel down", "close"}));
  // The Deactivate, queued second, took effect during the single pump above.
  EXPECT_FALSE(window.IsActive());
  window.QueueEvent({Kind::Activate});
  window.ProcessMessages(sink);
  EXPECT_TRUE(window.IsActive());
}

// Every Present is counted, but the presenter runs only for calls made after SetPresenter: two
// presents give one call.
TEST(GameWindow, PresentGoesThroughThePresenterOnceSet) {
  CHeadlessGameWindow window;
  int presented = 0;
  window.Present();
  window.SetPresenter([&] { ++presented; });
  window.Present();
  EXPECT_EQ(window.PresentCount(), 2);
  EXPECT_EQ(presented, 1);
}

TEST(GameWindow, SdlWindowTranslatesEventsAndNeverClosesItself) {
  std::string error;
  // The single caption byte 0x96 has to reach SDL as the three bytes E2 80 93, so the caption is
  // re-encoded before it becomes the SDL title.
  auto window = CreateSdlGameWindow({"Game \x96 1"}, error);
  // Skips rather than fails where no display driver can create a window.
  if (!window) GTEST_SKIP() << "no video driver: " << error;
  auto* sdlWindow = static_cast<CSdlGameWindow*>(window.get());
  EXPECT_STREQ(SDL_GetWindowTitle(sdlWindow->Handle()), "Game \xE2\x80\x93 1");
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(sdlWindow->Handle(), &width, &height);
  // A window created with only a caption opens at 640 by 480.
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);

  RecordingSink sink;
  // Clears out whatever events the driver sent on opening, so that only the three events pushed
  // below are compared.
  window->ProcessMessages(sink);  // whatever the driver sent on opening
  sink.events.clear();

  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_BACKSPACE;
  key.key.keysym.scancode = SDL_SCANCODE_BACKSPACE;
  SDL_PushEvent(&key);
  SDL_Event button{};
  button.type = SDL_MOUSEBUTTONUP;
  button.button.button = SDL_BUTTON_MIDDLE;
  SDL_PushEvent(&button);
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  // The close event carries this window's id, so it is taken as a close request for this window.
  close.window.windowID = SDL_GetWindowID(sdlWindow->Handle());
  SDL_PushEvent(&close);
  window->ProcessMessages(sink);
  // Backspace gives both a key down 8 and a typed character 8, and the middle button is reported
  // as 3.
  EXPECT_EQ(sink.events, (std::vector<std::string>{"down 8", "char 8", "release 3", "close"}));

  window->Present();
  window->SetFullScreen(true);
  window->SetFullScreen(false);
  EXPECT_FALSE(window->IsFullScreen());
  // After the close request and the full-screen round trip the window is still shown: it reports
  // the close and leaves the decision to the game.
  EXPECT_EQ(SDL_GetWindowFlags(sdlWindow->Handle()) & SDL_WINDOW_HIDDEN, 0U);
}

}  // namespace
}  // namespace vrun
