// The loading window on screen: a borderless SDL window, drawn through a software
// SDL_Renderer from the composed frame of TLoadForm. A transparent colour uses a shaped window
// where the video driver has them; opacity below 255 uses the window's opacity. Drivers that
// support neither show the window plain.
#include <SDL.h>
#include <SDL_shape.h>

#include <optional>
#include <string>

#include "platform/loading_window.h"

#include "platform/sdl_start.h"

namespace vrun {

namespace {

class SdlLoadingWindow final : public ILoadingWindow {
 public:
  ~SdlLoadingWindow() override { Close(); }

  void Progress(int percent, std::string_view text) override {
    form_.Progress(percent, text);
    Repaint();
    PumpEvents();
  }

  void Close() override {
    DestroyWindow();
    form_.FreeImages();
    if (videoStarted_) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      videoStarted_ = false;
    }
  }

  bool IsShown() const override { return window_ != nullptr; }

  LoadRect WindowBounds() const override {
    if (window_ == nullptr) {
      return {form_.Left(), form_.Top(), form_.ClientWidth(), form_.ClientHeight()};
    }
    LoadRect bounds;
    SDL_GetWindowPosition(window_, &bounds.left, &bounds.top);
    SDL_GetWindowSize(window_, &bounds.width, &bounds.height);
    return bounds;
  }

  const TLoadForm& Form() const override { return form_; }

 protected:
  void DoSetup(const LoadingWindowSettings& settings, bool debugMode) override {
    Close();
    SDL_Rect screen{0, 0, kHeadlessScreenWidth, kHeadlessScreenHeight};
    const bool video = StartVideo();
    if (video) SDL_GetDisplayBounds(0, &screen);
    form_.Setup(settings, debugMode, screen.w, screen.h);
    const int x = screen.x + form_.Left();
    const int y = screen.y + form_.Top();
    if (!video || !CreateWindow(x, y)) return;
    Repaint();
    // A shaped window is parked off screen until its first shape is set; place it now.
    SDL_SetWindowPosition(window_, x, y);
    SDL_ShowWindow(window_);
    Repaint();
    PumpEvents();
  }

 private:
  bool StartVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return true;
    videoStarted_ = StartSdlSubsystem(SDL_INIT_VIDEO);
    return videoStarted_;
  }

  bool CreateWindow(int x, int y) {
    const int width = form_.ClientWidth();
    const int height = form_.ClientHeight();
    const Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN;
    if (form_.TransparentColour()) {
      // Drivers without shaped windows return none; the window is then shown plain.
      window_ = SDL_CreateShapedWindow("", x, y, static_cast<unsigned>(width),
                                       static_cast<unsigned>(height), flags);
      shaped_ = window_ != nullptr;
    }
    if (window_ == nullptr) window_ = SDL_CreateWindow("", x, y, width, height, flags);
    if (window_ == nullptr) return false;
    if (form_.Alpha() < 255) {
      // Ignored by drivers that cannot blend windows.
      SDL_SetWindowOpacity(window_, static_cast<float>(form_.Alpha()) / 255.0f);
    }
    CreateRenderer();
    if (renderer_ != nullptr) {
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                   width, height);
    }
    return true;
  }

  // An accelerated window surface would recreate the window as an OpenGL one, which drops its
  // shape; the native framebuffer is asked for while the renderer is made.
  void CreateRenderer() {
    const char* previous = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    const std::optional<std::string> saved =
        previous != nullptr ? std::optional<std::string>(previous) : std::nullopt;
    if (shaped_) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (shaped_) {
      if (saved) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, saved->c_str());
      } else {
        SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
      }
    }
    if (renderer_ == nullptr && !shaped_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  }

  void DestroyWindow() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) {
      SDL_HideWindow(window_);
      SDL_DestroyWindow(window_);
    }
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    shaped_ = false;
  }

  void Repaint() {
    if (window_ == nullptr) return;
    ArgbImage frame = form_.Compose();
    if (frame.Empty()) return;
    const int pitch = frame.width * 4;
    if (shaped_) ApplyShape(frame, pitch);
    if (renderer_ == nullptr || texture_ == nullptr) return;
    SDL_UpdateTexture(texture_, nullptr, frame.pixels.data(), pitch);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
  }

  // Every pixel of the transparent colour is cut out of the window, as it is drawn now.
  void ApplyShape(ArgbImage& frame, int pitch) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        frame.pixels.data(), frame.width, frame.height, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return;
    const std::uint32_t key = *form_.TransparentColour();
    SDL_WindowShapeMode mode;
    mode.mode = ShapeModeColorKey;
    mode.parameters.colorKey =
        SDL_Color{static_cast<Uint8>((key >> 16) & 0xFF), static_cast<Uint8>((key >> 8) & 0xFF),
                  static_cast<Uint8>(key & 0xFF), 255};
    SDL_SetWindowShape(window_, surface, &mode);
    SDL_FreeSurface(surface);
  }

  // Keys and clicks that arrive during loading have no handler yet and are dropped; other
  // events (quit requests above all) stay queued for the game.
  static void PumpEvents() {
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
  }

  TLoadForm form_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  bool shaped_ = false;
  bool videoStarted_ = false;
};

}  // namespace

std::unique_ptr<ILoadingWindow> CreateLoadingWindow(bool headless) {
  if (headless) return CreateHeadlessLoadingWindow(kHeadlessScreenWidth, kHeadlessScreenHeight);
  return std::make_unique<SdlLoadingWindow>();
}

}  // namespace vrun
