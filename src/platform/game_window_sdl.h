// The real game window: an SDL window whose events become input-handler calls. What is drawn in
// it is left to the presenter, so the display can take the window over with its own context.
#pragma once

#include <string>

#include "platform/game_window.h"

struct SDL_Window;
union SDL_Event;

namespace vrun {

class CSdlGameWindow : public IGameWindow {
 public:
  // Takes an SDL window that is already open; closes it and the video subsystem at the end.
  explicit CSdlGameWindow(SDL_Window* window, bool fullScreen);
  ~CSdlGameWindow() override;
  CSdlGameWindow(const CSdlGameWindow&) = delete;
  CSdlGameWindow& operator=(const CSdlGameWindow&) = delete;

  void ProcessMessages(IInputSink& sink) override;
  bool IsActive() const override { return active_; }
  void Present() override;
  void SetPresenter(std::function<void()> presenter) override { presenter_ = std::move(presenter); }
  void SetCaption(const std::string& caption) override;
  bool IsFullScreen() const override { return fullScreen_; }
  void SetFullScreen(bool on) override;
  void SetCursorVisible(bool visible) override;

  SDL_Window* Handle() const { return window_; }

 private:
  void HandleEvent(const SDL_Event& event, IInputSink& sink);
  void PresentBlack();

  SDL_Window* window_;
  std::function<void()> presenter_;
  bool fullScreen_;
  bool active_ = true;
};

}  // namespace vrun
