// The SDL game window: creation, event translation and the plain black frame.
#include "platform/game_window_sdl.h"

#include <SDL.h>

#include "platform/game_window_keys.h"
#include "platform/gl_context.h"
#include "platform/sdl_start.h"
#include "platform/text_encoding.h"

namespace vrun {

namespace {

// SDL's left, right and middle buttons become 1, 2 and 3. Any other button gives 0, and
// HandleEvent drops it.
std::int32_t ButtonNumber(std::uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 1;
    case SDL_BUTTON_RIGHT:
      return 2;
    case SDL_BUTTON_MIDDLE:
      return 3;
    default:
      return 0;
  }
}

}  // namespace

// On failure this returns nullptr with SDL's message in error, and the video start made here is
// undone before returning.
std::unique_ptr<IGameWindow> CreateSdlGameWindow(const CGameWindowOptions& options,
                                                 std::string& error) {
  if (!StartSdlSubsystem(SDL_INIT_VIDEO)) {
    error = SDL_GetError();
    return nullptr;
  }
  Uint32 flags = SDL_WINDOW_SHOWN;
  if (options.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // The drawing device's context lives in this window (platform/gl_context.h). Without OpenGL
  // the window is still made, and the device reports the failure itself.
  RequestGlWindowAttributes();
  // The game keeps captions as 8-bit CP1252, while SDL wants UTF-8.
  const std::string caption = Cp1252ToUtf8(options.caption);
  SDL_Window* window =
      SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       options.width, options.height, flags | SDL_WINDOW_OPENGL);
  // Retries without SDL_WINDOW_OPENGL, so a machine without OpenGL still gets a window.
  // CGlContext::CreateForWindow then refuses that window because the flag is missing.
  if (window == nullptr) {
    window = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              options.width, options.height, flags);
  }
  if (window == nullptr) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // Text input must be on for SDL_TEXTINPUT events to arrive; those events feed OnCharTyped.
  SDL_StartTextInput();
  return std::make_unique<CSdlGameWindow>(window, options.fullScreen);
}

CSdlGameWindow::CSdlGameWindow(SDL_Window* window, bool fullScreen)
    : window_(window), fullScreen_(fullScreen) {}

// Pairs with the video start in CreateSdlGameWindow.
CSdlGameWindow::~CSdlGameWindow() {
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void CSdlGameWindow::ProcessMessages(IInputSink& sink) {
  SDL_Event event;
  // Drains every pending event on each call.
  while (SDL_PollEvent(&event) != 0)
    HandleEvent(event, sink);
}

void CSdlGameWindow::HandleEvent(const SDL_Event& event, IInputSink& sink) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const SDL_Keysym& key = event.key.keysym;
      const std::int32_t virtualKey = VirtualKeyFromSdl(key.sym, key.scancode, key.mod);
      // A key with no code (-1) produces neither a key call nor a character call, for both press
      // and release.
      if (virtualKey < 0) break;
      if (event.type == SDL_KEYUP) {
        sink.OnKeyUp(virtualKey);
        break;
      }
      // Held keys repeat their key-down, as the key handler expects.
      sink.OnKeyDown(virtualKey);
      // Control characters come from the key-down because SDL text input does not carry them. For
      // example, Backspace gives OnKeyDown(8) and then OnCharTyped(8).
      if (const char c = ControlCharOfVirtualKey(virtualKey); c != 0) sink.OnCharTyped(c);
      break;
    }
    case SDL_TEXTINPUT:
      // Each text event is converted from UTF-8 to CP1252 and passed on one byte at a time.
      for (char c : Utf8ToCp1252(event.text.text))
        sink.OnCharTyped(c);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const std::int32_t button = ButtonNumber(event.button.button);
      if (button == 0) break;
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        sink.OnMouseButtonDown(button);
      } else {
        sink.OnMouseButtonUp(button);
      }
      break;
    }
    case SDL_MOUSEMOTION:
      sink.OnMouseMove(event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEWHEEL: {
      std::int32_t amount = event.wheel.y;
      // A flipped wheel reports y negated, so negating it again restores the physical direction.
      // An event with only horizontal motion has y equal to 0 and is dropped.
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) amount = -amount;
      if (amount != 0) sink.OnWheel(amount > 0);
      break;
    }
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          sink.OnCloseRequest();
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          // active_ changes only here, on focus changes.
          active_ = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          active_ = false;
          break;
        default:
          break;
      }
      break;
    default:
      // SDL_QUIT follows the close of the last window; the close request above stands for it.
      break;
  }
}

// A presenter installed through SetPresenter replaces the black fill entirely.
void CSdlGameWindow::Present() {
  if (presenter_) {
    presenter_();
  } else {
    PresentBlack();
  }
}

void CSdlGameWindow::PresentBlack() {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  // When SDL gives no surface, nothing is drawn.
  if (surface == nullptr) return;
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  SDL_UpdateWindowSurface(window_);
}

void CSdlGameWindow::SetCaption(const std::string& caption) {
  SDL_SetWindowTitle(window_, Cp1252ToUtf8(caption).c_str());
}

void CSdlGameWindow::SetFullScreen(bool on) {
  // fullScreen_ changes only when SDL accepts the switch, so IsFullScreen reports the state the
  // window actually has.
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
    fullScreen_ = on;
  }
}

void CSdlGameWindow::SetCursorVisible(bool visible) {
  SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace vrun
