// One game step: its stages in order, the checks that stop it once a request is pending, and
// the special keys tested at its start.
#include <cstdint>

#include "runtime/game_loop.h"
#include "runtime/special_keys.h"

namespace vrun {

namespace {

void Call(const CLoopHooks::Action& hook) {
  if (hook) hook();
}

void Call(const CLoopHooks::FileAction& hook, const std::filesystem::path& path) {
  if (hook) hook(path.string());
}

// Stages 5 to 11, each followed by a check.
constexpr CLoopHooks::Action CLoopHooks::*kEventStages[] = {
    &CLoopHooks::beginStep,      &CLoopHooks::timeLines,      &CLoopHooks::alarms,
    &CLoopHooks::keyboardEvents, &CLoopHooks::joystickEvents, &CLoopHooks::mouseEvents,
    &CLoopHooks::normalStep,
};

// Stages 13 to 15, each followed by a check.
constexpr CLoopHooks::Action CLoopHooks::*kLateStages[] = {
    &CLoopHooks::boundaryEvents,
    &CLoopHooks::collisions,
    &CLoopHooks::endStep,
};

}  // namespace

bool CGameLoop::RunCheckedStage(const CLoopHooks::Action& stage) {
  Call(stage);
  return state_.pendingCode == kPendingNone;
}

void CGameLoop::RunOneStep() {
  ++stepCount_;
  const bool overlayShown = hooks_.overlayShown && hooks_.overlayShown();
  if (overlayShown || (settings_.freezeWhenInactive && !window_.IsActive())) return;

  HandleSpecialKeys();
  if (!window_.IsActive()) input_.State().Clear();
  Call(hooks_.rememberPreviousPositions);
  for (const auto stage : kEventStages) {
    if (!RunCheckedStage(hooks_.*stage)) return;
  }
  Call(hooks_.motionStep);
  for (const auto stage : kLateStages) {
    if (!RunCheckedStage(hooks_.*stage)) return;
  }
  Call(hooks_.updateParticles);
  Call(hooks_.purgeDestroyed);
  if (state_.automaticDraw) Call(hooks_.drawRoom);
  Call(hooks_.scrollBackgrounds);
  Call(hooks_.animate);
  // Wraps instead of overflowing; only the image index of the cursor depends on it.
  state_.cursorFrame =
      static_cast<std::int32_t>(static_cast<std::uint32_t>(state_.cursorFrame) + 1U);
  Call(hooks_.refreshDebugger);
  input_.State().ClearPressed();
}

void CGameLoop::HandleSpecialKeys() {
  CInputState& input = input_.State();
  const SpecialKey key = FindSpecialKey(input.keyboardLastKey, settings_);
  if (key == SpecialKey::None) return;
  input.keyboardLastKey = 0;
  const std::filesystem::path& folder = options_.fileFolder;
  switch (key) {
    case SpecialKey::GameInformation:
      Call(hooks_.showGameInformation);
      input.Clear();
      break;
    case SpecialKey::EndGame:
      state_.pendingCode = kPendingEndGame;
      break;
    case SpecialKey::ToggleFullScreen:
      if (hooks_.toggleFullScreen) {
        hooks_.toggleFullScreen();
      } else {
        window_.SetFullScreen(!window_.IsFullScreen());
      }
      break;
    case SpecialKey::SaveGame:
      Call(hooks_.saveGame, folder / SaveGameFileName(options_.gameId));
      break;
    case SpecialKey::LoadGame:
      // Loads at once; the step goes on with the loaded state.
      Call(hooks_.loadGame, folder / SaveGameFileName(options_.gameId));
      break;
    case SpecialKey::Screenshot:
      Call(hooks_.saveScreenshot, FirstFreeScreenshotPath(folder));
      break;
    case SpecialKey::None:
      break;
  }
}

}  // namespace vrun
