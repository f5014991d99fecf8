// The error window on screen: an SDL window with a software renderer (so the game's OpenGL
// context is never touched), the GUI toolkit's SDL backends in a context of its own, and a
// modal loop that runs until the player answers. While it runs, input meant for other windows
// is dropped; the error report clears the game's input state afterwards anyway.
#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <backends/imgui_impl_sdlrenderer.h>
#include <imgui.h>

#include <optional>

#include "platform/error_window.h"
#include "platform/error_window_form.h"
#include "platform/error_window_view.h"
#include "platform/sdl_start.h"
#include "platform/text_encoding.h"

namespace vrun {

namespace {

// Redraws at this pace while nothing happens, so tooltips appear.
constexpr int kIdleWaitMillis = 100;
constexpr Uint8 kBackgroundGrey = 240;

std::optional<Uint32> EventWindowId(const SDL_Event& event) {
  switch (event.type) {
    case SDL_WINDOWEVENT:
      return event.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return event.key.windowID;
    case SDL_TEXTEDITING:
      return event.edit.windowID;
    case SDL_TEXTINPUT:
      return event.text.windowID;
    case SDL_MOUSEMOTION:
      return event.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return event.button.windowID;
    case SDL_MOUSEWHEEL:
      return event.wheel.windowID;
    default:
      return std::nullopt;
  }
}

// One showing of the window: everything it creates, released in reverse order, with the
// state it borrows from the game (GL context, cursor, toolkit context) put back.
class ErrorDialog {
 public:
  ErrorDialog(TErrorForm& form, bool allowIgnore) : form_(form), allowIgnore_(allowIgnore) {}
  ~ErrorDialog() { Close(); }
  ErrorDialog(const ErrorDialog&) = delete;
  ErrorDialog& operator=(const ErrorDialog&) = delete;

  // False when no window can be shown.
  bool Open() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
      if (!StartSdlSubsystem(SDL_INIT_VIDEO)) return false;
      videoStarted_ = true;
    }
    glWindow_ = SDL_GL_GetCurrentWindow();
    glContext_ = SDL_GL_GetCurrentContext();
    cursor_ = SDL_GetCursor();
    cursorShown_ = SDL_ShowCursor(SDL_QUERY);

    window_ = SDL_CreateWindow(std::string(kErrorFormCaption).c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, kErrorFormWidth, kErrorFormHeight,
                               SDL_WINDOW_HIDDEN | SDL_WINDOW_ALWAYS_ON_TOP);
    if (window_ == nullptr) return false;
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ == nullptr) return false;

    previousContext_ = ImGui::GetCurrentContext();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImGui::StyleColorsLight();
    view_.emplace();
    platformBackend_ = ImGui_ImplSDL2_InitForSDLRenderer(window_);
    rendererBackend_ = ImGui_ImplSDLRenderer_Init(renderer_);
    if (!platformBackend_ || !rendererBackend_) return false;

    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
    return true;
  }

  ErrorAnswer Run() {
    while (!answer_) {
      RenderFrame();
      if (answer_) break;
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, kIdleWaitMillis) == 0) continue;
      // A press and its release must reach the toolkit in different frames to make a click.
      while (!answer_ && !HandleEvent(event) && SDL_PollEvent(&event) != 0) {
      }
    }
    return *answer_;
  }

 private:
  // True when a frame should be drawn before the next event.
  bool HandleEvent(const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
      answer_ = ErrorAnswer::Abort;
      return true;
    }
    const std::optional<Uint32> windowId = EventWindowId(event);
    if (!windowId) return false;
    // Events pushed by the program itself carry no window.
    if (*windowId != 0 && *windowId != SDL_GetWindowID(window_)) return false;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) {
      answer_ = ErrorAnswer::Abort;
      return true;
    }
    if (event.type == SDL_KEYDOWN && HandleKey(event.key)) return true;
    ImGui_ImplSDL2_ProcessEvent(&event);
    return event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP;
  }

  // Enter presses the default button; Alt with a caption's marked letter presses that button.
  bool HandleKey(const SDL_KeyboardEvent& key) {
    if (key.repeat != 0) return false;
    const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    if (!alt && (key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER)) {
      Press(ErrorFormButton::Abort);
      return true;
    }
    if (!alt) return false;
    for (const ErrorFormButtonInfo& info : kErrorFormButtons) {
      if (static_cast<SDL_Keycode>(ButtonShortcut(info.caption)) != key.keysym.sym) continue;
      if (info.button == ErrorFormButton::Ignore && !allowIgnore_) return false;
      Press(info.button);
      return true;
    }
    return false;
  }

  void Press(ErrorFormButton button) {
    switch (button) {
      case ErrorFormButton::Abort:
        answer_ = ErrorAnswer::Abort;
        break;
      case ErrorFormButton::Ignore:
        if (allowIgnore_) answer_ = ErrorAnswer::Ignore;
        break;
      case ErrorFormButton::Copy:
        SDL_SetClipboardText(Cp1252ToUtf8(form_.Text("\n")).c_str());
        break;
      case ErrorFormButton::Clear:
        form_.Clear();
        break;
    }
  }

  void RenderFrame() {
    ImGui_ImplSDLRenderer_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    const std::optional<ErrorFormButton> clicked = view_->Draw(form_, allowIgnore_);
    ImGui::Render();
    SDL_SetRenderDrawColor(renderer_, kBackgroundGrey, kBackgroundGrey, kBackgroundGrey, 255);
    SDL_RenderClear(renderer_);
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
    SDL_RenderPresent(renderer_);
    if (clicked) Press(*clicked);
  }

  void Close() {
    if (context_ != nullptr) {
      ImGui::SetCurrentContext(context_);
      if (rendererBackend_) ImGui_ImplSDLRenderer_Shutdown();
      if (platformBackend_) ImGui_ImplSDL2_Shutdown();
      view_.reset();
      ImGui::DestroyContext(context_);
      ImGui::SetCurrentContext(previousContext_);
      context_ = nullptr;
    }
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    renderer_ = nullptr;
    window_ = nullptr;
    if (videoStarted_) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      videoStarted_ = false;
      return;
    }
    // The toolkit's backend sets its own cursor and shows it; the game's choice comes back.
    if (cursor_ != nullptr) SDL_SetCursor(cursor_);
    if (cursorShown_ >= 0) SDL_ShowCursor(cursorShown_);
    if (glContext_ != nullptr) SDL_GL_MakeCurrent(glWindow_, glContext_);
  }

  TErrorForm& form_;
  const bool allowIgnore_;
  std::optional<ErrorAnswer> answer_;
  bool videoStarted_ = false;
  SDL_Window* glWindow_ = nullptr;
  SDL_GLContext glContext_ = nullptr;
  SDL_Cursor* cursor_ = nullptr;
  int cursorShown_ = -1;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  ImGuiContext* previousContext_ = nullptr;
  ImGuiContext* context_ = nullptr;
  std::optional<CErrorFormView> view_;
  bool platformBackend_ = false;
  bool rendererBackend_ = false;
};

// Keeps the memo for the whole run: messages stay until the player clears them.
class SdlErrorWindow final : public IErrorWindow {
 public:
  ErrorAnswer Show(std::string_view message, bool allowIgnore) override {
    form_.AddMessage(message);
    ErrorDialog dialog(form_, allowIgnore);
    if (!dialog.Open()) return AnswerErrorOnStandardError(message, allowIgnore);
    return dialog.Run();
  }

 private:
  TErrorForm form_;
};

}  // namespace

std::unique_ptr<IErrorWindow> CreateErrorWindow(bool headless) {
  if (headless) return CreateTextErrorWindow();
  return std::make_unique<SdlErrorWindow>();
}

}  // namespace vrun
