// OpenGL 3.3 core contexts. The platform layer is the only code that makes them: one lives in the
// game's SDL window, or, headless, in a hidden window of its own (the offscreen video driver gives
// a real context on Mesa's software rasteriser with no display). Everything above this file talks
// OpenGL through libepoxy with the context made current here.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;

namespace vrun {

// Asks SDL for what every game window and context must have: a 3.3 core profile, RGBA8, a
// 24-bit depth buffer, double buffering and no multisampling. Call it before creating a window
// with SDL_WINDOW_OPENGL (window attributes are chosen at creation on some drivers).
void RequestGlWindowAttributes();

class CGlContext {
 public:
  // A context in an SDL window made with SDL_WINDOW_OPENGL; the window stays the caller's.
  // nullptr with the reason in `error` when there is no OpenGL 3.3 core profile.
  static std::unique_ptr<CGlContext> CreateForWindow(SDL_Window* window, std::string& error);
  // A hidden window of its own of the given size and a context in it; the video subsystem is
  // started here and ended with the context. Used headless and by tests. When video is not
  // running yet, the offscreen driver and the software rasteriser are chosen (environment
  // variables SDL_VIDEODRIVER and LIBGL_ALWAYS_SOFTWARE already set win), so pictures are the
  // same on every machine.
  static std::unique_ptr<CGlContext> CreateHidden(std::int32_t width, std::int32_t height,
                                                  std::string& error);

  ~CGlContext();
  CGlContext(const CGlContext&) = delete;
  CGlContext& operator=(const CGlContext&) = delete;

  void MakeCurrent();
  // Shows the window's back buffer.
  void SwapBuffers();
  // Whether swapping waits for the vertical blank; false when the driver refuses.
  bool SetSynchronization(bool wait);
  // The window's drawable size in pixels (the client area).
  void DrawableSize(std::int32_t& width, std::int32_t& height) const;
  // Resizes the window's client area (sizes below 1 count as 1). A fixed-size window that the
  // window manager has given a size of its own keeps that size.
  void SetClientSize(std::int32_t width, std::int32_t height);
  // The size of the screen the window is on; 1024 × 768 when it cannot be read (offscreen).
  void ScreenSize(std::int32_t& width, std::int32_t& height) const;
  SDL_Window* Window() const { return window_; }

  // --- Window settings game code changes ---
  // Each setter stores the value and applies it to a shown window; the hidden window of
  // headless runs only stores it, so the getters give back what was set.
  struct RWindowSettings {
    bool visible = true;
    bool fullScreen = false;
    bool showBorder = true;
    bool showIcons = true;
    bool stayOnTop = false;
    bool sizeable = false;
    std::string caption;  // 8-bit, as the game stores it
  };
  const RWindowSettings& WindowSettings() const { return settings_; }
  void SetVisible(bool visible);
  void SetFullScreen(bool on);
  void SetShowBorder(bool show);
  void SetShowIcons(bool show) { settings_.showIcons = show; }
  void SetStayOnTop(bool stay);
  void SetSizeable(bool sizeable);
  void SetCaption(const std::string& caption);
  // The client area's top left on the screen.
  void WindowPosition(std::int32_t& x, std::int32_t& y) const;
  void SetWindowPosition(std::int32_t x, std::int32_t y);
  // The mouse on the screen and relative to the client area; moving it does nothing headless.
  void ScreenMouse(std::int32_t& x, std::int32_t& y) const;
  void MoveScreenMouse(std::int32_t x, std::int32_t y);
  void WindowMouse(std::int32_t& x, std::int32_t& y) const;
  void MoveWindowMouse(std::int32_t x, std::int32_t y);

 private:
  // A window of the game's own, not the hidden one made for headless runs and tests.
  bool Shown() const { return !ownsWindow_; }

  CGlContext(SDL_Window* window, void* context, bool ownsWindow);

  SDL_Window* window_;
  void* context_;  // SDL_GLContext
  bool ownsWindow_;
  RWindowSettings settings_;
  std::int32_t storedX_ = 0, storedY_ = 0;  // the position of a hidden window
  // The client size last asked for (at creation or by SetClientSize).
  std::int32_t requestedWidth_ = 0, requestedHeight_ = 0;
};

}  // namespace vrun
