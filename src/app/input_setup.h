// --input and --record at start-up: the decorators around the game window, and the step count
// they read, which follows the game loop once it exists.
#pragma once

#include <cstdint>
#include <memory>

#include "app/command_line.h"
#include "platform/game_window.h"
#include "runtime/game_loop.h"

namespace vrun {

// The steps run so far: 0 before the loop exists, the loop's count while it is attached, and
// its last count after.
class CLoopStepSource {
 public:
  std::int64_t StepsRun() {
    if (loop_ != nullptr) last_ = loop_->StepCount();
    return last_;
  }
  void Attach(const CGameLoop* loop) {
    StepsRun();
    loop_ = loop;
  }

 private:
  const CGameLoop* loop_ = nullptr;
  std::int64_t last_ = 0;
};

// Attaches the loop for as long as it lives.
class CAttachedLoop {
 public:
  CAttachedLoop(CLoopStepSource& source, const CGameLoop& loop) : source_(source) {
    source_.Attach(&loop);
  }
  ~CAttachedLoop() { source_.Attach(nullptr); }
  CAttachedLoop(const CAttachedLoop&) = delete;
  CAttachedLoop& operator=(const CAttachedLoop&) = delete;

 private:
  CLoopStepSource& source_;
};

// Wraps the window in the scripted input of --input and the recording of --record (which then
// records the scripted events too). False, after showing the reason, when the input file cannot
// be read or is bad, or the record file cannot be made: the game does not start.
// Questions then take the input file's answers and are recorded; DetachInputFromQuestions
// undoes that and must run before the window goes.
bool WrapWindowForInput(std::unique_ptr<IGameWindow>& window, const RunOptions& options,
                        const std::shared_ptr<CLoopStepSource>& steps);
void DetachInputFromQuestions();

}  // namespace vrun
