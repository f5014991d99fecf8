// The headless game window and the delivery of queued window events to the input handlers.
#include "platform/game_window.h"

namespace vrun {

void DeliverWindowEvent(const CWindowEvent& event, IInputSink& sink) {
  using Kind = CWindowEvent::Kind;
  switch (event.kind) {
    case Kind::KeyDown:
      sink.OnKeyDown(event.value);
      break;
    case Kind::KeyUp:
      sink.OnKeyUp(event.value);
      break;
    case Kind::CharTyped:
      sink.OnCharTyped(static_cast<char>(static_cast<unsigned char>(event.value & 0xFF)));
      break;
    case Kind::MouseButtonDown:
      sink.OnMouseButtonDown(event.value);
      break;
    case Kind::MouseButtonUp:
      sink.OnMouseButtonUp(event.value);
      break;
    case Kind::MouseMove:
      sink.OnMouseMove(event.x, event.y);
      break;
    case Kind::Wheel:
      if (event.value != 0) sink.OnWheel(event.value > 0);
      break;
    case Kind::Close:
      sink.OnCloseRequest();
      break;
    case Kind::Activate:
    case Kind::Deactivate:
      break;
  }
}

CHeadlessGameWindow::CHeadlessGameWindow(CGameWindowOptions options)
    : options_(std::move(options)) {}

void CHeadlessGameWindow::ProcessMessages(IInputSink& sink) {
  // Events queued by the handlers themselves wait for the next call, as window messages would.
  std::deque<CWindowEvent> pending;
  pending.swap(queue_);
  for (const CWindowEvent& event : pending) {
    if (event.kind == CWindowEvent::Kind::Activate) {
      active_ = true;
    } else if (event.kind == CWindowEvent::Kind::Deactivate) {
      active_ = false;
    } else {
      DeliverWindowEvent(event, sink);
    }
  }
}

void CHeadlessGameWindow::Present() {
  ++presentCount_;
  if (presenter_) presenter_();
}

}  // namespace vrun
