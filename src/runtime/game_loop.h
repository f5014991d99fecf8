// The game loop: starts and ends the game, runs one step per period of the room speed on the
// frame clock, counts frames per second, presents the frames and carries out the pending
// requests (room change, restart, end, load). It sees the window, the input and the clock only
// through the platform interfaces, and everything above it through CLoopHooks.
#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include "platform/clock.h"
#include "platform/game_window.h"
#include "platform/input_state.h"
#include "runner/settings.h"
#include "runtime/loop_hooks.h"
#include "runtime/loop_state.h"

namespace vrun {

// A failed allocation while running the game: a fatal error that ends it.
inline constexpr std::string_view kOutOfMemoryMessage = "Out of memory.";

inline constexpr std::int32_t kDefaultRoomSpeed = 30;
inline constexpr std::int64_t kMicrosPerSecond = 1000000;

enum class LoopExit {
  Ended,       // the game ended normally
  FatalError,  // a fatal error ended the game
  Paused,      // the debugger paused the loop; the game goes on with the next Start
};

struct CGameLoopOptions {
  std::int32_t gameId = 0;
  // End the game after this many steps, as game_end() would (the end events run).
  std::optional<std::int64_t> frameLimit;
  // Where the F5, F6 and F9 files go; empty is the current folder.
  std::filesystem::path fileFolder;
};

class CGameLoop {
 public:
  CGameLoop(IClock& clock, IGameWindow& window, CInputHandlers& input,
            const CGameSettings& settings, CGameLoopOptions options = {});

  // Starts the game (or resumes it after a pause) and runs it until it ends or is paused.
  LoopExit Start();
  // Debugger controls.
  void Stop();
  void Pause() { state_.paused = true; }
  void SingleStep();

  // One game step: every stage in order, stopping at a check once a request is pending.
  void RunOneStep();
  // Hands pending window input to the input handlers; also for io_handle and waiting functions.
  void ProcessWindowMessages();
  // Waits on the clock, handling window input meanwhile; also for `sleep`.
  void Wait(std::int64_t micros);

  CLoopState& State() { return state_; }
  const CLoopState& State() const { return state_; }
  CLoopHooks& Hooks() { return hooks_; }
  // Steps run since the program started, frozen ones included.
  std::int64_t StepCount() const { return stepCount_; }

 private:
  void GameInit();
  void GameEnd();
  void LoadGame();
  void CarryOutPending();
  void RunMainLoop();
  // The end of a pass: present the frame, apply the frame limit, carry out the pending code.
  void FinishPass();
  // Shows an error that no code handled; a failed allocation is fatal and ends the game.
  void ReportEscapedError(const std::exception& error);
  void ApplyFrameLimit();
  void PresentFrame();
  void HandleSpecialKeys();
  // Runs a stage marked with a check; false when the step must stop after it.
  bool RunCheckedStage(const CLoopHooks::Action& stage);
  // The current room's speed, raised to 1 when below.
  std::int32_t RoomSpeed();
  // Microseconds since the main loop started.
  std::int64_t FrameNow() { return clock_.NowMicros() - frameOrigin_; }

  IClock& clock_;
  IGameWindow& window_;
  CInputHandlers& input_;
  const CGameSettings& settings_;
  CGameLoopOptions options_;
  CLoopState state_;
  CLoopHooks hooks_;
  std::int64_t frameOrigin_ = 0;
  std::int64_t stepCount_ = 0;
  std::int32_t endCode_ = kPendingNone;  // the request that ended the loop
};

}  // namespace vrun
