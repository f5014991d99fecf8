// OpenGL context creation through SDL, for the game window and for hidden headless windows.
#include "platform/gl_context.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "platform/sdl_start.h"
#include "platform/text_encoding.h"

namespace vrun {

namespace {

// SDL reports the version that was asked for; the driver's answer comes from the context itself.
bool IsAtLeast33() {
  using GetIntegerv = void (*)(unsigned int, int*);
  // The function is looked up through SDL and comes from the driver. It needs a current context,
  // and SDL_GL_CreateContext makes the new context current.
  auto getIntegerv = reinterpret_cast<GetIntegerv>(SDL_GL_GetProcAddress("glGetIntegerv"));
  // A missing function counts as too old, so CreateForWindow refuses the context.
  if (getIntegerv == nullptr) return false;
  constexpr unsigned int kMajorVersion = 0x821B, kMinorVersion = 0x821C;
  int major = 0, minor = 0;
  getIntegerv(kMajorVersion, &major);
  getIntegerv(kMinorVersion, &minor);
  // For example, 4.1 passes while 3.2 and 3.0 fail. If the values stay unset, they remain 0.0 and
  // the check fails.
  return major > 3 || (major == 3 && minor >= 3);
}

}  // namespace

// These calls only set requests; SDL applies them to windows and contexts created afterwards.
void RequestGlWindowAttributes() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
}

std::unique_ptr<CGlContext> CGlContext::CreateForWindow(SDL_Window* window, std::string& error) {
  // Checked first because CreateSdlGameWindow may have fallen back to a window without the OpenGL
  // flag.
  if (window == nullptr || (SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL) == 0) {
    error = "the window was not made for OpenGL";
    return nullptr;
  }
  // Requested again right before creating the context, since SDL reads the version and profile
  // attributes at that moment.
  RequestGlWindowAttributes();
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (context == nullptr) {
    error = std::string("OpenGL 3.3 is not available: ") + SDL_GetError();
    return nullptr;
  }
  // The context is deleted here because no CGlContext owns it yet.
  if (!IsAtLeast33()) {
    SDL_GL_DeleteContext(context);
    error = "OpenGL 3.3 core profile is not available";
    return nullptr;
  }
  // Uses new rather than make_unique because the constructor is private. The context starts out
  // not owning its window.
  return std::unique_ptr<CGlContext>(new CGlContext(window, context, false));
}

std::unique_ptr<CGlContext> CGlContext::CreateHidden(std::int32_t width, std::int32_t height,
                                                     std::string& error) {
  // Headless pictures must be the same on every machine: the offscreen driver with Mesa's
  // software rasteriser, unless the environment chose otherwise or video already runs.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    // The overwrite flag 0 keeps any value already set in the environment.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    // A hint set at normal priority yields to an SDL_VIDEODRIVER environment variable.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  }
  if (!StartSdlSubsystem(SDL_INIT_VIDEO)) {
    error = std::string("no video: ") + SDL_GetError();
    return nullptr;
  }
  RequestGlWindowAttributes();
  // Sizes below 1 become 1; for example, a 0 × 480 request makes a 1 × 480 window.
  SDL_Window* window = SDL_CreateWindow("vrun", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                        width < 1 ? 1 : width, height < 1 ? 1 : height,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (window == nullptr) {
    error = std::string("no OpenGL window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // If this fails, nothing owns the window or the video start yet, so both are undone right here.
  std::unique_ptr<CGlContext> made = CreateForWindow(window, error);
  if (made == nullptr) {
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // From here on, the destructor destroys the window and stops video, and Shown() is false, so
  // every window setter only stores its value.
  made->ownsWindow_ = true;
  return made;
}

CGlContext::~CGlContext() {
  // Releases the context from the current thread before deleting it.
  SDL_GL_MakeCurrent(window_, nullptr);
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (ownsWindow_) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

void CGlContext::MakeCurrent() {
  SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
}

void CGlContext::SwapBuffers() {
  SDL_GL_SwapWindow(window_);
}

bool CGlContext::SetSynchronization(bool wait) {
  // A swap interval of 1 waits for the vertical blank and 0 does not; SDL returns non-zero when
  // the driver refuses the setting.
  return SDL_GL_SetSwapInterval(wait ? 1 : 0) == 0;
}

void CGlContext::DrawableSize(std::int32_t& width, std::int32_t& height) const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  width = w;
  height = h;
}

// The requested size starts at the window's actual size, so the first SetClientSize counts the
// window as manager-sized only if its size changed after creation.
CGlContext::CGlContext(SDL_Window* window, void* context, bool ownsWindow)
    : window_(window), context_(context), ownsWindow_(ownsWindow) {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  requestedWidth_ = w;
  requestedHeight_ = h;
}

void CGlContext::SetClientSize(std::int32_t width, std::int32_t height) {
  width = std::max(1, width);
  height = std::max(1, height);
  int currentWidth = 0, currentHeight = 0;
  SDL_GetWindowSize(window_, &currentWidth, &currentHeight);
  // Example: a 640 × 480 request that a tiling manager turns into 1280 × 1000 shows up here as a
  // mismatch, and the manager's size is kept. A resizable or fullscreen window never counts as
  // manager-sized.
  const bool managerSized =
      (SDL_GetWindowFlags(window_) & (SDL_WINDOW_RESIZABLE | SDL_WINDOW_FULLSCREEN)) == 0 &&
      (currentWidth != requestedWidth_ || currentHeight != requestedHeight_);
  // Stored before the early return, so the next call compares against this request even when no
  // resize happens now.
  requestedWidth_ = width;
  requestedHeight_ = height;
  // Tiling and kiosk window managers size even fixed-size windows themselves and ignore a
  // request to change it. SDL then reports the size it asked for, not the one the window has,
  // and the picture would be laid out for a window that does not exist. The size the manager
  // chose is kept instead; the picture is centred in it in the window colour.
  if (managerSized || (currentWidth == width && currentHeight == height)) return;
  // Also skipped when the size already matches.
  SDL_SetWindowSize(window_, width, height);
}

void CGlContext::ScreenSize(std::int32_t& width, std::int32_t& height) const {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  // Falls back to 1024 × 768 when there is no display index, no desktop mode, or a mode with a
  // zero side.
  if (display >= 0 && SDL_GetDesktopDisplayMode(display, &mode) == 0 && mode.w > 0 && mode.h > 0) {
    width = mode.w;
    height = mode.h;
    return;
  }
  width = 1024;
  height = 768;
}

void CGlContext::SetVisible(bool visible) {
  settings_.visible = visible;
  // Hidden headless windows only store the value, so they stay hidden whatever the game sets.
  if (!Shown()) return;
  if (visible) {
    SDL_ShowWindow(window_);
  } else {
    SDL_HideWindow(window_);
  }
}

void CGlContext::SetFullScreen(bool on) {
  settings_.fullScreen = on;
  if (Shown()) SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void CGlContext::SetShowBorder(bool show) {
  settings_.showBorder = show;
  if (Shown()) SDL_SetWindowBordered(window_, show ? SDL_TRUE : SDL_FALSE);
}

void CGlContext::SetStayOnTop(bool stay) {
  settings_.stayOnTop = stay;
  if (Shown()) SDL_SetWindowAlwaysOnTop(window_, stay ? SDL_TRUE : SDL_FALSE);
}

void CGlContext::SetSizeable(bool sizeable) {
  settings_.sizeable = sizeable;
  if (Shown()) SDL_SetWindowResizable(window_, sizeable ? SDL_TRUE : SDL_FALSE);
}

void CGlContext::SetCaption(const std::string& caption) {
  settings_.caption = caption;
  if (Shown()) SDL_SetWindowTitle(window_, Cp1252ToUtf8(caption).c_str());
}

void CGlContext::WindowPosition(std::int32_t& x, std::int32_t& y) const {
  // A hidden window reports the stored position rather than where SDL placed it.
  if (!Shown()) {
    x = storedX_;
    y = storedY_;
    return;
  }
  int wx = 0, wy = 0;
  SDL_GetWindowPosition(window_, &wx, &wy);
  x = wx;
  y = wy;
}

void CGlContext::SetWindowPosition(std::int32_t x, std::int32_t y) {
  storedX_ = x;
  storedY_ = y;
  if (Shown()) SDL_SetWindowPosition(window_, x, y);
}

void CGlContext::ScreenMouse(std::int32_t& x, std::int32_t& y) const {
  int mx = 0, my = 0;
  if (Shown()) {
    SDL_GetGlobalMouseState(&mx, &my);
  } else {
    // Headless, the mouse position is window-relative plus the stored position. For example, a
    // stored position of 100,50 and a mouse at 10,20 give 110,70.
    SDL_GetMouseState(&mx, &my);
    mx += storedX_;
    my += storedY_;
  }
  x = mx;
  y = my;
}

void CGlContext::MoveScreenMouse(std::int32_t x, std::int32_t y) {
  if (Shown()) SDL_WarpMouseGlobal(x, y);
}

void CGlContext::WindowMouse(std::int32_t& x, std::int32_t& y) const {
  int mx = 0, my = 0;
  SDL_GetMouseState(&mx, &my);
  x = mx;
  y = my;
}

void CGlContext::MoveWindowMouse(std::int32_t x, std::int32_t y) {
  if (Shown()) SDL_WarpMouseInWindow(window_, x, y);
}

}  // namespace vrun
