// The game window as the rest of the program sees it: input delivered at the game loop's fixed
// points, active state, full screen, caption, cursor and presenting a frame. The real backend is
// an SDL window; the headless backend has no window and takes its events from a queue.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/input_state.h"

namespace vrun {

struct CGameWindowOptions {
  std::string caption;  // 8-bit, as the game data stores it
  std::int32_t width = 640;
  std::int32_t height = 480;
  bool fullScreen = false;
};

// One window event, as the headless window queues it and the scripted input describes it.
struct CWindowEvent {
  enum class Kind {
    KeyDown,          // value: virtual key
    KeyUp,            // value: virtual key
    CharTyped,        // value: 8-bit character
    MouseButtonDown,  // value: button 1..3
    MouseButtonUp,    // value: button 1..3
    MouseMove,        // x, y: window pixels
    Wheel,            // value: > 0 up, < 0 down
    Close,
    Activate,
    Deactivate,
  };
  Kind kind = Kind::KeyDown;
  std::int32_t value = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// Hands an input event to the sink; activation events are the window's own and are skipped.
void DeliverWindowEvent(const CWindowEvent& event, IInputSink& sink);

class IGameWindow {
 public:
  virtual ~IGameWindow() = default;

  // Hands every pending event to the sink and returns; never blocks. The window never closes
  // itself: a close request is only passed on.
  virtual void ProcessMessages(IInputSink& sink) = 0;
  // Whether the window has the input focus.
  virtual bool IsActive() const = 0;

  // Shows the frame: through the presenter when one is set, else plain black contents.
  virtual void Present() = 0;
  virtual void SetPresenter(std::function<void()> presenter) = 0;

  virtual void SetCaption(const std::string& caption) = 0;
  virtual bool IsFullScreen() const = 0;
  virtual void SetFullScreen(bool on) = 0;
  virtual void SetCursorVisible(bool visible) = 0;
};

// A window wrapped around another: every call goes to the inner window unless a decorator
// overrides it (scripted input, recording).
class CGameWindowDecorator : public IGameWindow {
 public:
  explicit CGameWindowDecorator(std::unique_ptr<IGameWindow> inner) : inner_(std::move(inner)) {}

  void ProcessMessages(IInputSink& sink) override { inner_->ProcessMessages(sink); }
  bool IsActive() const override { return inner_->IsActive(); }
  void Present() override { inner_->Present(); }
  void SetPresenter(std::function<void()> presenter) override {
    inner_->SetPresenter(std::move(presenter));
  }
  void SetCaption(const std::string& caption) override { inner_->SetCaption(caption); }
  bool IsFullScreen() const override { return inner_->IsFullScreen(); }
  void SetFullScreen(bool on) override { inner_->SetFullScreen(on); }
  void SetCursorVisible(bool visible) override { inner_->SetCursorVisible(visible); }

  IGameWindow& Inner() { return *inner_; }

 protected:
  IGameWindow& InnerWindow() const { return *inner_; }

 private:
  std::unique_ptr<IGameWindow> inner_;
};

class CHeadlessGameWindow : public IGameWindow {
 public:
  explicit CHeadlessGameWindow(CGameWindowOptions options = {});

  // Events wait here until the next ProcessMessages.
  void QueueEvent(const CWindowEvent& event) { queue_.push_back(event); }

  void ProcessMessages(IInputSink& sink) override;
  bool IsActive() const override { return active_; }
  void Present() override;
  void SetPresenter(std::function<void()> presenter) override { presenter_ = std::move(presenter); }
  void SetCaption(const std::string& caption) override { options_.caption = caption; }
  bool IsFullScreen() const override { return options_.fullScreen; }
  void SetFullScreen(bool on) override { options_.fullScreen = on; }
  void SetCursorVisible(bool visible) override { cursorVisible_ = visible; }

  const std::string& Caption() const { return options_.caption; }
  bool CursorVisible() const { return cursorVisible_; }
  std::int64_t PresentCount() const { return presentCount_; }

 private:
  CGameWindowOptions options_;
  std::deque<CWindowEvent> queue_;
  std::function<void()> presenter_;
  bool active_ = true;
  bool cursorVisible_ = true;
  std::int64_t presentCount_ = 0;
};

// Opens the SDL window; nullptr with the reason in `error` when there is no display or SDL
// refuses.
std::unique_ptr<IGameWindow> CreateSdlGameWindow(const CGameWindowOptions& options,
                                                 std::string& error);

}  // namespace vrun
