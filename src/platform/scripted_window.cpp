// Delivery of the input file's events at their steps.
#include "platform/scripted_window.h"

#include <utility>

namespace vrun {

CScriptedInputWindow::CScriptedInputWindow(std::unique_ptr<IGameWindow> inner, CInputScript script,
                                           StepCounter stepsRun)
    : CGameWindowDecorator(std::move(inner)),
      script_(std::move(script)),
      stepsRun_(std::move(stepsRun)) {}

void CScriptedInputWindow::ProcessMessages(IInputSink& sink) {
  InnerWindow().ProcessMessages(sink);
  // Step N is due once N - 1 steps have run, so the game sees the event in step N; steps 0
  // and 1 both come before the first step. The count is read once: events that the handlers
  // cause to be due wait for the next call, as window messages would.
  const std::int64_t dueUpTo = (stepsRun_ ? stepsRun_() : 0) + 1;
  const std::vector<CScriptedEvent>& events = script_.Events();
  while (next_ < events.size() && events[next_].step <= dueUpTo) {
    const CWindowEvent event = events[next_++].event;
    if (event.kind == CWindowEvent::Kind::Activate) {
      scriptedActive_ = true;
    } else if (event.kind == CWindowEvent::Kind::Deactivate) {
      scriptedActive_ = false;
    } else {
      DeliverWindowEvent(event, sink);
    }
  }
}

}  // namespace vrun
