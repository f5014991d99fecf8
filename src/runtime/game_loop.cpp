// Start, game init and end, the main loop with its timing and frame count, and the carrying
// out of pending requests.
#include "runtime/game_loop.h"

#include <algorithm>
#include <exception>
#include <new>
#include <string>

#include "script/runtime_errors.h"

namespace vrun {

namespace {

constexpr std::string_view kUnhandledErrorPrefix = "Unexpected error: ";

void Call(const CLoopHooks::Action& hook) {
  if (hook) hook();
}

}  // namespace

CGameLoop::CGameLoop(IClock& clock, IGameWindow& window, CInputHandlers& input,
                     const CGameSettings& settings, CGameLoopOptions options)
    : clock_(clock),
      window_(window),
      input_(input),
      settings_(settings),
      options_(std::move(options)) {}

LoopExit CGameLoop::Start() {
  if (!state_.running) {
    state_.running = true;
    endCode_ = kPendingNone;
    GameInit();
  }
  state_.running = true;
  state_.paused = false;
  RunMainLoop();
  if (state_.running) return LoopExit::Paused;
  GameEnd();
  const bool fatal = endCode_ == kPendingFatalError || state_.pendingCode == kPendingFatalError;
  return fatal ? LoopExit::FatalError : LoopExit::Ended;
}

void CGameLoop::Stop() {
  if (state_.paused) GameEnd();
  state_.running = false;
  state_.paused = false;
}

void CGameLoop::SingleStep() {
  if (!state_.running || !state_.paused) return;
  ProcessWindowMessages();
  RunOneStep();
  FinishPass();
  ProcessWindowMessages();
}

void CGameLoop::GameInit() {
  Call(hooks_.buildEventLists);
  Call(hooks_.resetGlobals);
  state_.score = 0;
  state_.lives = -1;
  state_.cursorSprite = -1;
  state_.cursorFrame = 0;
  state_.transitionKind = 0;
  const std::uint32_t seed = clock_.SeedFromClock();
  if (hooks_.seedRandom) hooks_.seedRandom(seed);
  Call(hooks_.runLibraryInitCode);
  // A fatal error in the library code ends the game before its first room.
  if (state_.pendingCode == kPendingFatalError) return;
  if (hooks_.initExtensions && !hooks_.initExtensions()) {
    // The game does not start: the main loop ends it at once.
    if (state_.pendingCode == kPendingNone) state_.pendingCode = kPendingFatalError;
    return;
  }
  window_.SetCursorVisible(settings_.showCursor);
  Call(hooks_.resetRunRooms);
  if (hooks_.startFirstRoom) {
    hooks_.startFirstRoom();
  } else {
    state_.pendingCode = kPendingNone;  // what entering a room does first
  }
}

void CGameLoop::GameEnd() {
  Call(hooks_.endRoomAtGameEnd);
  Call(hooks_.freeRunRooms);
  if (!hooks_.finalizeExtensions || hooks_.finalizeExtensions()) window_.SetCursorVisible(true);
}

void CGameLoop::LoadGame() {
  state_.pendingCode = kPendingNone;
  input_.State().Clear();
  if (hooks_.loadGame) hooks_.loadGame(state_.loadFileName);
}

void CGameLoop::CarryOutPending() {
  const std::int32_t code = state_.pendingCode;
  switch (code) {
    case kPendingNone:
      break;
    case kPendingEndGame:
    case kPendingFatalError:
      endCode_ = code;
      state_.running = false;
      break;
    case kPendingLoadGame:
      LoadGame();
      break;
    case kPendingRestart:
      GameEnd();
      GameInit();
      break;
    default:
      if (hooks_.changeRoom) {
        hooks_.changeRoom(code);
      } else {
        state_.pendingCode = kPendingNone;  // no rooms to change to
      }
      break;
  }
}

void CGameLoop::RunMainLoop() {
  ApplyFrameLimit();
  CarryOutPending();
  frameOrigin_ = clock_.NowMicros();
  std::int64_t scheduled = FrameNow();  // T: when the current pass was due
  state_.fps = 0;
  ProcessWindowMessages();
  std::int32_t count = 0;
  std::int64_t secondStart = scheduled;  // S
  while (state_.running && !state_.paused) {
    // An error that nothing handled ends the step's stages, never the pass: the frame count
    // and the window messages still come, so that a step failing every time cannot hold
    // the game.
    try {
      RunOneStep();
    } catch (const std::exception& error) {
      ReportEscapedError(error);
    }
    try {
      const std::int64_t now = FrameNow();
      scheduled = std::min(scheduled, now);
      const std::int64_t period = kMicrosPerSecond / RoomSpeed();
      const std::int64_t delay =
          std::clamp<std::int64_t>(period - (now - scheduled), 0, kMicrosPerSecond);
      Wait(delay);
      scheduled = now + delay;
      secondStart = std::min(secondStart, scheduled);
      // The frame clock never goes below 0, so division is floor here.
      if (scheduled / kMicrosPerSecond > secondStart / kMicrosPerSecond) {
        state_.fps = count;
        count = 0;
        secondStart = scheduled;
      }
      ++count;
      FinishPass();
      ProcessWindowMessages();
    } catch (const std::exception& error) {
      ReportEscapedError(error);
    }
  }
}

void CGameLoop::ReportEscapedError(const std::exception& error) {
  if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) {
    // Reported already when it came from an event's actions.
    if (state_.pendingCode != kPendingFatalError) ShowError(kOutOfMemoryMessage, true);
    state_.pendingCode = kPendingFatalError;
    return;
  }
  ShowError(std::string(kUnhandledErrorPrefix) + error.what(), false);
}

void CGameLoop::FinishPass() {
  if (state_.pendingCode == kPendingNone && state_.automaticDraw) PresentFrame();
  ApplyFrameLimit();
  CarryOutPending();
}

void CGameLoop::ApplyFrameLimit() {
  if (!options_.frameLimit || stepCount_ < *options_.frameLimit) return;
  if (state_.pendingCode != kPendingFatalError) state_.pendingCode = kPendingEndGame;
}

void CGameLoop::PresentFrame() {
  if (hooks_.presentFrame) {
    hooks_.presentFrame();
  } else {
    window_.Present();
  }
}

std::int32_t CGameLoop::RoomSpeed() {
  std::int32_t speed = hooks_.roomSpeed ? hooks_.roomSpeed() : kDefaultRoomSpeed;
  if (speed < 1) {
    speed = 1;
    if (hooks_.setRoomSpeed) hooks_.setRoomSpeed(speed);
  }
  return speed;
}

void CGameLoop::ProcessWindowMessages() {
  window_.ProcessMessages(input_);
  if (input_.TakeCloseButtonRequest()) Call(hooks_.closeButton);
}

void CGameLoop::Wait(std::int64_t micros) {
  clock_.Wait(micros, [this] { ProcessWindowMessages(); });
}

}  // namespace vrun
