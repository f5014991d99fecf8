// The game window with scripted input: a decorator that hands the inner window's events to the
// input handlers as usual, then the input file's events that are due by the steps run so far.
// Scripted activation changes what the window reports as its focus; all else is the inner
// window's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/game_window.h"
#include "platform/input_script.h"

namespace vrun {

// The number of game steps run so far.
using StepCounter = std::function<std::int64_t()>;

class CScriptedInputWindow : public CGameWindowDecorator {
 public:
  CScriptedInputWindow(std::unique_ptr<IGameWindow> inner, CInputScript script,
                       StepCounter stepsRun);

  // The inner window's events first, then every scripted event with step <= steps run + 1.
  void ProcessMessages(IInputSink& sink) override;
  // Active while the inner window is and the script has not deactivated it.
  bool IsActive() const override { return scriptedActive_ && InnerWindow().IsActive(); }

  // The answers for questions stay with the script.
  CInputScript& Script() { return script_; }
  // Events not delivered yet.
  std::size_t PendingEventCount() const { return script_.Events().size() - next_; }

 private:
  CInputScript script_;
  StepCounter stepsRun_;
  std::size_t next_ = 0;
  bool scriptedActive_ = true;
};

}  // namespace vrun
